"""A TCP relay between the clients and the server that stands for a network:
every chunk it reads is held `atraso` milliseconds before it is written on,
in each direction and in order, so each wait for an answer costs a round
trip of twice that. It counts the client's requests: each recv() on a
client's socket is one, and with TCP_NODELAY on both legs each goes on as a
segment of its own. Writes a client makes without waiting for an answer
may arrive as one chunk; what is counted is thus close to the round trips
the client waits for.

The relay is a process of its own, one thread around one selector (more
threads would wait for each other's interpreter lock), at the highest
priority the system grants: on a loaded machine a sleeping thread wakes
late, and the relay would add that to every hold. It measures the holds
it made, so a report can say how near they came to `atraso`."""

import ctypes
import heapq
import itertools
import math
import multiprocessing
import os
import selectors
import signal
import socket
import time
from dataclasses import dataclass, field

from benchmark.servidor import morrer_com_o_pai, porta_livre

TAMANHO_LEITURA = 65536
PRIORIDADE = -20
LIMITE_PARADA = 5
# Forked, so that the relay's process starts from the listening socket and
# the shared counters as they are.
PROCESSOS = multiprocessing.get_context("fork")


def prioridade_alta() -> bool:
    """The highest priority for this process; False when not allowed
    (neither root nor CAP_SYS_NICE)."""
    try:
        os.setpriority(os.PRIO_PROCESS, 0, PRIORIDADE)
        return True
    except PermissionError:
        return False


class Retransmissor:
    def __init__(self, porta_servidor: int, atraso_ms: float):
        self.porta_servidor = porta_servidor
        self.atraso = atraso_ms / 1000
        self.porta = porta_livre()
        # Shared with the relay's process, which alone writes them.
        self._pedidos = PROCESSOS.Value(ctypes.c_uint64, 0, lock=False)
        self._retencao = Retencao(PROCESSOS.Value(ctypes.c_uint64, 0, lock=False),
                                  PROCESSOS.Value(ctypes.c_double, 0, lock=False))
        self._processo: multiprocessing.Process | None = None

    @property
    def endereco(self) -> str:
        """The host part of a location through the relay."""
        return f"127.0.0.1/{self.porta}"

    @property
    def pedidos(self) -> int:
        """Client chunks read since the relay started, over every connection."""
        return self._pedidos.value

    @property
    def retencao_media_ms(self) -> float | None:
        """How long a chunk was held on average, from its read to its write."""
        return self._retencao.media_ms()

    def __enter__(self) -> "Retransmissor":
        # Listening before the fork: a client may connect as soon as this returns.
        with socket.create_server(("127.0.0.1", self.porta)) as escuta:
            self._processo = PROCESSOS.Process(target=self._servir, args=(escuta,), daemon=True)
            self._processo.start()
        return self

    def __exit__(self, *_) -> None:
        self._processo.terminate()
        self._processo.join(LIMITE_PARADA)
        if self._processo.is_alive():
            self._processo.kill()
            self._processo.join()

    def _servir(self, escuta: socket.socket) -> None:
        """The relay's process: one connection to the server per client."""
        morrer_com_o_pai()
        # The benchmark alone answers a Ctrl-C, and ends the relay by SIGTERM.
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        signal.signal(signal.SIGTERM, signal.SIG_DFL)
        if not prioridade_alta():
            print("retransmissor: sem prioridade alta, cada pacote pode ficar mais que o atraso", flush=True)
        seletor = selectors.DefaultSelector()
        seletor.register(escuta, selectors.EVENT_READ)
        retidos = Retidos(self.atraso, self._retencao)
        while True:
            for chave, _ in seletor.select(retidos.espera()):
                if chave.fileobj is escuta:
                    self._conectar(escuta, seletor)
                else:
                    self._ler(chave, seletor, retidos)
            retidos.entregar()

    def _conectar(self, escuta: socket.socket, seletor: selectors.BaseSelector) -> None:
        cliente, _ = escuta.accept()
        try:
            servidor = socket.create_connection(("127.0.0.1", self.porta_servidor))
        except OSError:
            cliente.close()  # the server is gone: the client sees its connection end
            return
        for s in (cliente, servidor):
            s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        conexao = Conexao(cliente, servidor)
        seletor.register(cliente, selectors.EVENT_READ, Sentido(conexao, destino=servidor, do_cliente=True))
        seletor.register(servidor, selectors.EVENT_READ, Sentido(conexao, destino=cliente, do_cliente=False))

    def _ler(self, chave: selectors.SelectorKey, seletor: selectors.BaseSelector, retidos: "Retidos") -> None:
        sentido: Sentido = chave.data
        try:
            dados = chave.fileobj.recv(TAMANHO_LEITURA)
        except OSError:
            dados = b""
        if dados and sentido.do_cliente:
            self._pedidos.value += 1
        retidos.reter(time.monotonic() + self.atraso, sentido, dados)
        if not dados:
            seletor.unregister(chave.fileobj)


@dataclass
class Conexao:
    """A client's connection and its own to the server; both close once
    the end of each direction has been passed on."""
    cliente: socket.socket
    servidor: socket.socket
    terminados: int = 0

    def terminar_sentido(self) -> None:
        self.terminados += 1
        if self.terminados == 2:
            self.cliente.close()
            self.servidor.close()


@dataclass
class Sentido:
    """One direction of a connection: where its chunks go, and whether they
    are the client's requests."""
    conexao: Conexao
    destino: socket.socket
    do_cliente: bool


@dataclass
class Retencao:
    """The chunks written on and the sum of their holds, in shared memory."""
    entregues: ctypes.c_uint64
    segundos: ctypes.c_double

    def somar(self, segundos: float) -> None:
        self.entregues.value += 1
        self.segundos.value += segundos

    def media_ms(self) -> float | None:
        return self.segundos.value / self.entregues.value * 1000 if self.entregues.value else None


@dataclass(order=True)
class Retido:
    hora: float
    ordem: int
    sentido: Sentido = field(compare=False)
    dados: bytes = field(compare=False)


class Retidos:
    """The chunks on hold, in the order they may leave; the arrival order
    breaks ties, so a direction's chunks never overtake each other."""

    def __init__(self, atraso: float, retencao: Retencao):
        self._atraso = atraso
        self._retencao = retencao
        self._fila: list[Retido] = []
        self._ordem = itertools.count()

    def reter(self, hora: float, sentido: Sentido, dados: bytes) -> None:
        heapq.heappush(self._fila, Retido(hora, next(self._ordem), sentido, dados))

    def espera(self) -> float | None:
        """How long the selector may wait: whole milliseconds, which it
        counts in, rounded down; the rest entregar() sleeps."""
        if not self._fila:
            return None
        return math.floor(max(0.0, self._fila[0].hora - time.monotonic()) * 1000) / 1000

    def entregar(self) -> None:
        """Writes on every chunk whose hold ends within the next
        millisecond, sleeping to its exact time."""
        while self._fila and self._fila[0].hora - time.monotonic() < 0.001:
            retido = heapq.heappop(self._fila)
            resta = retido.hora - time.monotonic()
            if resta > 0:
                time.sleep(resta)
            if retido.dados:
                try:
                    retido.sentido.destino.sendall(retido.dados)
                except OSError:
                    pass  # the peer is gone: its own end arrives by the selector
                self._retencao.somar(time.monotonic() - (retido.hora - self._atraso))
                continue
            # The other side ended its writes: pass the end on, in order.
            try:
                retido.sentido.destino.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            retido.sentido.conexao.terminar_sentido()
