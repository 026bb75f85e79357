// The shop's vocabulary shared by every screen: the game of a ticket and the sales screen a
// window serves. The game's number is the `id_juego` the tables store.
#pragma once

#include <optional>

#include <QString>

namespace corvalo {

enum class Juego {
    Ninguno = 0,         // no game chosen yet
    TablasDinamicas = 1,
    TablaFija = 2,
    LosPuestos = 3,
    Marcas = 4,          // operator screen only
};

// The number stored in `id_juego` and written into statements.
constexpr int idJuego(Juego j) { return static_cast<int>(j); }

// The game of a stored number; anything outside 1..4 is no game.
constexpr Juego juegoDe(int id) { return id >= 1 && id <= 4 ? static_cast<Juego>(id) : Juego::Ninguno; }

// Tablas Dinámicas and Tabla Fija share the tablas sale and its tables.
constexpr bool esTablas(Juego j) { return j == Juego::TablasDinamicas || j == Juego::TablaFija; }

// The short label of a Los Puestos place bet as the race card stores it: 0.1..0.9 "10/1".."10/9",
// -1..-5 "1N".."5N", 12 "1P 2N" ... 55 "5P 5N"; nothing for any other value. The sales screen and
// the public boards show the same labels.
std::optional<QString> puestoAbreviado(double valor);

// The sales screen a window lives on: the booth's or the operator's. They differ in the status
// sets of the Los Puestos summary, the game Marcas, the amount format and the lists.
enum class PantallaVenta { Taquilla, Operador };

} // namespace corvalo
