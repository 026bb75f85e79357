// A TCP relay that stands for a real network between a booth and the central server: every
// byte is held for a fixed delay before it goes on, in each direction, so a statement's round
// trip grows by twice the delay. It listens on 127.0.0.1 and serves connections until it is
// destroyed; each connection is one thread a direction.
//
// It also counts the clients' requests, the round trips a client waits for: a request is a burst
// of bytes from a client to the server that begins after the server last sent that connection
// something (its greeting, or a reply). However many chunks and statements a burst holds, it is
// one request; the client sends the next one only once a reply has come back. A client that
// sent several requests without waiting for a reply in between would count as one.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace corvalo::bench {

class Relevo {
public:
    // Listens on 127.0.0.1:`puerto` and forwards to 127.0.0.1:`destino`, holding every chunk
    // for `retrasoUs` microseconds a direction. Throws std::runtime_error when it cannot listen.
    Relevo(std::uint16_t puerto, std::uint16_t destino, int retrasoUs);
    ~Relevo();
    Relevo(const Relevo &) = delete;
    Relevo &operator=(const Relevo &) = delete;

    std::uint16_t puerto() const { return puerto_; }
    // The requests of all connections so far.
    long long peticiones() const { return peticiones_.load(); }

private:
    void aceptar();
    // `respondio` is the connection's: set when the server sends, taken when a client's burst
    // begins (`delCliente`).
    void bombear(int desde, int hacia, bool delCliente, std::shared_ptr<std::atomic<bool>> respondio);

    std::uint16_t puerto_, destino_;
    int retrasoUs_;
    int escucha_ = -1;
    std::atomic<bool> parar_{false};
    std::atomic<long long> peticiones_{0};
    std::thread aceptador_;
    std::mutex m_;
    std::list<std::thread> bombas_;
    std::list<int> sockets_;
};

} // namespace corvalo::bench
