#include "settlement/ui/panel_flotante.h"

#include <QEvent>
#include <QRect>
#include <QWidget>

#include <algorithm>

void centrarEnHost(QWidget *panel, const QWidget *centro) {
    QWidget *padre = panel->parentWidget();
    if (!padre)
        return;
    const QRect area = padre->rect();
    QPoint medio = area.center();
    if (centro)
        medio = QRect(centro->mapTo(padre, QPoint(0, 0)), centro->size()).center();
    QPoint esquina(medio.x() - panel->width() / 2, medio.y() - panel->height() / 2);
    esquina.setX(std::max(area.left(), std::min(esquina.x(), area.right() + 1 - panel->width())));
    esquina.setY(std::max(area.top(), std::min(esquina.y(), area.bottom() + 1 - panel->height())));
    panel->move(esquina);
}

namespace corvalo {

CentradoEnHost::CentradoEnHost(QWidget *panel) : QObject(panel), panel_(panel) {
    panel_->installEventFilter(this);
}

void CentradoEnHost::seguir(QWidget *centro) {
    if (centro_ == centro)
        return;
    if (centro_)
        centro_->removeEventFilter(this);
    centro_ = centro;
    if (centro_)
        centro_->installEventFilter(this);
}

void CentradoEnHost::ajustar() {
    centrarEnHost(panel_, centro_);
}

bool CentradoEnHost::eventFilter(QObject *obj, QEvent *ev) {
    const QEvent::Type t = ev->type();
    if (obj == panel_ && (t == QEvent::Resize || t == QEvent::Show))
        ajustar();
    else if (obj == centro_ && (t == QEvent::Resize || t == QEvent::Move) && panel_->isVisible())
        ajustar();
    return false;
}

} // namespace corvalo
