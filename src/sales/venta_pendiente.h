// The lost-reply recovery of a sale. A sale's entry in the journal of pending writes is on disk
// before its INSERT is sent and leaves once the ticket is printed or the sale failed; when the
// reply of a write is lost, the server is asked on a new connection what it did, and the row is
// completed or voided.
#pragma once

#include "sales/venta.h"

#include <vector>

namespace corvalo {

// What became of a pending sale.
struct ResolucionVenta {
    // Apartada: the server refused every attempt to settle it; set aside for the supervisor.
    enum class Estado { Pendiente, Completada, NoRegistrada, Anulada, Apartada };
    Estado estado = Estado::Pendiente;
    QString mensaje, titulo;
    Icono icono = Icono::Informacion;
    std::optional<Boleto> boleto; // completed: the ticket (printed unless sinImprimir)
    bool sinImprimir = false;
    int numero = 0;
};
// Resolves every pending sale of the journal the server can now be asked about, this run's and
// those an earlier run left (closed or cut off while a reply was awaited): a sale is completed
// and printed when its race is still on sale, otherwise voided. A row an earlier run left with
// its code may have been printed: it stays sold and its ticket is printed again as a copy. One the server refuses to settle
// kIntentosPendiente times is set aside with a message naming its ticket for the supervisor.
// Each resolved entry leaves the journal.
std::vector<ResolucionVenta> resolverVentasPendientes(Contexto &ctx, ImpresionTickets *impresora);

// Voids a row of this booth that was never completed, in one transaction, the way the back-office
// cancels a ticket: a row of games 1 to 3 is logged in `bitacora` (estatus 5) and removed from
// ma_principal; a Marcas row is logged in `bitacora_mk` and stays in ma_marcas with estatus 5. It
// never counts as a sale and can never be paid. False when no such row is there.
bool anularBoletoSinConfirmar(BaseDatos &db, int numero, const QString &usuario,
                              TablaBoletos tabla = TablaBoletos::Principal);

// The sale's entry, written before its INSERT is sent; returns its id. A journal that cannot be
// written is logged and the entry kept in memory for this run.
QString anotarVenta(Contexto &ctx, const JugadaPorRegistrar &j, const BaseDatos &db);
// The row's number goes into the sale's entry, written before the next write is sent.
void anotarNumeroVenta(Contexto &ctx, const QString &id, int numero);
// The outcome is known: the entry leaves the journal.
void quitarVenta(Contexto &ctx, const QString &id);

// The reply of a write was lost: the entry `id` is brought up to date with the connection whose
// statement is in doubt and the row when known (`numero`, 0 when not), and the server is asked
// at once. The outcome says what became of the sale: recorded, not recorded, voided, or pending.
ResultadoVenta respuestaPerdida(Contexto &ctx, const QString &id, BaseDatos &db, int numero,
                                ImpresionTickets *impresora, ResultadoVenta &res, const DbError &e);

} // namespace corvalo
