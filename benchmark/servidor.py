"""A private Firebird server for the benchmark, as the tests start theirs:
a root folder of its own with its configuration, lock folder and a copy of
the security database (SYSDBA with the suite's password), listening on
127.0.0.1 and a free port. It is stopped and its folder removed when the
`with` block ends, however it ends; if the benchmark itself is killed, the
kernel kills the server with it."""

import ctypes
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
from pathlib import Path

from benchmark import banco

INSTALADO = Path("/usr/lib/x86_64-linux-gnu/firebird/3.0")
SEGURANCA_SISTEMA = Path("/var/lib/firebird/3.0/system/security3.fdb")
PROGRAMA = "/usr/sbin/firebird"
LIMITE_PARTIDA = 60
LIMITE_PARADA = 30
PR_SET_PDEATHSIG = 1


def porta_livre() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def aceita_conexao(porta: int) -> bool:
    try:
        with socket.create_connection(("127.0.0.1", porta), timeout=1):
            return True
    except OSError:
        return False


def morrer_com_o_pai() -> None:
    """In the child before exec: SIGKILL when the benchmark dies."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, int(signal.SIGKILL))


class Servidor:
    def __init__(self, pasta_trabalho: Path):
        pasta_trabalho.mkdir(parents=True, exist_ok=True)
        self.raiz = Path(tempfile.mkdtemp(prefix="servidor-", dir=pasta_trabalho))
        self.porta = porta_livre()
        self.processo: subprocess.Popen | None = None

    @property
    def endereco(self) -> str:
        """The host part of a location, the server ini's Servidor key."""
        return f"127.0.0.1/{self.porta}"

    def __enter__(self) -> "Servidor":
        try:
            self._preparar_raiz()
            self._definir_senha()
            self._iniciar()
        except BaseException:
            self.parar()
            raise
        return self

    def __exit__(self, *_) -> None:
        self.parar()

    def _ambiente(self) -> dict:
        # The lock folder inside the root keeps the server's shared memory
        # apart from the machine's and from any embedded engine's.
        return dict(os.environ, FIREBIRD=str(self.raiz), FIREBIRD_LOCK=str(self.raiz / "lock"))

    def _preparar_raiz(self) -> None:
        (self.raiz / "plugins").symlink_to(INSTALADO / "plugins")
        (self.raiz / "lib").symlink_to(INSTALADO / "lib")
        # Through a link the engine does not find the character sets: WIN1252
        # would be "not installed".
        (self.raiz / "intl").mkdir()
        for arquivo in ("libfbintl.so", "fbintl.conf"):
            shutil.copyfile(INSTALADO / "intl" / arquivo, self.raiz / "intl" / arquivo)
        shutil.copyfile(INSTALADO / "firebird.msg", self.raiz / "firebird.msg")
        (self.raiz / "lock").mkdir()
        shutil.copyfile(SEGURANCA_SISTEMA, self.raiz / "security3.fdb")
        (self.raiz / "firebird.conf").write_text(f"RemoteServicePort = {self.porta}\n"
                                                 "RemoteBindAddress = 127.0.0.1\n"
                                                 f"SecurityDatabase = {self.raiz / 'security3.fdb'}\n")

    def _definir_senha(self) -> None:
        """Through the embedded engine under this root: the copy changes,
        never the machine's own security database."""
        feito = subprocess.run(["isql-fb", "-q", "-b", "-user", banco.USUARIO, str(self.raiz / "security3.fdb")],
                               input=f"create or alter user {banco.USUARIO} password '{banco.SENHA}'"
                                     " using plugin Srp;\ncommit;\n",
                               env=self._ambiente(), capture_output=True, text=True, check=False)
        if feito.returncode != 0:
            raise banco.ErroBanco(f"senha do servidor: {feito.stderr.strip() or feito.stdout.strip()}")

    def _iniciar(self) -> None:
        with (self.raiz / "saida.txt").open("w") as saida:
            # A session of its own: a Ctrl-C at the terminal reaches the
            # benchmark, which then stops the server in order.
            self.processo = subprocess.Popen([PROGRAMA], env=self._ambiente(), stdin=subprocess.DEVNULL,
                                             stdout=saida, stderr=subprocess.STDOUT, start_new_session=True,
                                             preexec_fn=morrer_com_o_pai)
        prazo = time.monotonic() + LIMITE_PARTIDA
        while not aceita_conexao(self.porta):
            if self.processo.poll() is not None or time.monotonic() > prazo:
                raise banco.ErroBanco(f"o servidor Firebird não aceitou conexões na porta {self.porta}: "
                                      + self._registros())
            time.sleep(0.1)

    def _registros(self) -> str:
        return " ".join(arquivo.read_text(errors="replace").strip() for arquivo in
                        (self.raiz / "saida.txt", self.raiz / "firebird.log") if arquivo.exists())

    def parar(self) -> None:
        """SIGTERM lets the server close its databases; one that does not
        end in time is killed. Then the root goes."""
        if self.processo and self.processo.poll() is None:
            self.processo.terminate()
            try:
                self.processo.wait(timeout=LIMITE_PARADA)
            except subprocess.TimeoutExpired:
                self.processo.kill()
                self.processo.wait()
        shutil.rmtree(self.raiz, ignore_errors=True)
