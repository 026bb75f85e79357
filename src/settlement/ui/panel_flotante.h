// Placement shared by the floating panels a sales screen hosts.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Moves `panel` so that it is centred on `centro` (a widget of the same host; on the whole host
// when null), and kept inside its host wherever `centro` is.
void centrarEnHost(QWidget *panel, const QWidget *centro);

namespace corvalo {

// Keeps a floating panel centred on a widget of its host: when the panel is shown or resized,
// and while it is visible, whenever that widget moves or is resized. Made as the panel's child.
class CentradoEnHost : public QObject {
public:
    explicit CentradoEnHost(QWidget *panel);
    // The widget to centre on from now on (null: the whole host).
    void seguir(QWidget *centro);
    void ajustar();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QWidget *panel_;
    QPointer<QWidget> centro_;
};

} // namespace corvalo
