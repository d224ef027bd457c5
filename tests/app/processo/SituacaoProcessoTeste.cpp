// `situacao` and the service notifications of the real program, as an
// administrator and a monitoring system meet them: the answer before and
// after a run, with its exit code, in words and in JSON; a run of another
// installation on the same database seen from the database's monitoring
// tables while it goes on undisturbed; the state that cannot be read; and
// what a service manager hears on its notification socket, read here from
// a datagram socket of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/fixtures/BancoTeste.h"
#include "tests/fixtures/LeitorPrometheus.h"
#include "tests/fixtures/ProcessoPrograma.h"
#include "tests/fixtures/ProgramaInstalado.h"
#include "tests/fixtures/ServidorFirebird.h"

namespace {

constexpr int kLimiteSegundos = 120;

void AcertoPendente(const BancoTeste& banco)
{
    banco.Executar(
        "insert into mov_acerto_comissao (id_acerto_comissao, dt_pagamento, id_vendedor, vl_acerto,"
        " tp_acerto, st_irrf, ds_acerto, id_empresa, st_calc_comissao)"
        " values (1, '20.03.2013', 7, 10, 'A', 'N', 'Acerto', 1, 'S')");
}

struct Resposta {
    int codigo;
    std::string saida;
};

Resposta Situacao(const ProgramaInstalado& instalado, const std::vector<std::string>& argumentos = {"situacao"})
{
    ProcessoPrograma programa = instalado.Iniciar(argumentos, "situacao.txt");
    EXPECT_TRUE(programa.Esperar(kLimiteSegundos)) << programa.SaidaErro();
    return {programa.CodigoSaida(), programa.SaidaErro()};
}

QJsonObject Json(const std::string& texto)
{
    const QJsonDocument documento = QJsonDocument::fromJson(QByteArray::fromStdString(texto));
    EXPECT_TRUE(documento.isObject()) << texto;
    return documento.object();
}

// The service manager's side of NOTIFY_SOCKET: one datagram per notification.
class SocketAvisos {
public:
    explicit SocketAvisos(const std::string& caminho) : caminho_(caminho)
    {
        descritor_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        caminho.copy(endereco.sun_path, sizeof endereco.sun_path - 1);
        if (descritor_ < 0 || ::bind(descritor_, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0)
            throw std::runtime_error("socket de avisos");
    }
    ~SocketAvisos()
    {
        ::close(descritor_);
        ::unlink(caminho_.c_str());
    }
    SocketAvisos(const SocketAvisos&) = delete;
    SocketAvisos& operator=(const SocketAvisos&) = delete;

    // Reads notifications until one contains the text; true when one did.
    bool AguardarAviso(const std::string& trecho, int segundos = kLimiteSegundos)
    {
        const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
        while (std::chrono::steady_clock::now() < fim) {
            pollfd espera{descritor_, POLLIN, 0};
            if (::poll(&espera, 1, 200) != 1)
                continue;
            char dados[4096];
            const ssize_t lidos = ::recv(descritor_, dados, sizeof dados, 0);
            if (lidos <= 0)
                continue;
            avisos.emplace_back(dados, static_cast<std::size_t>(lidos));
            if (avisos.back().find(trecho) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::string> avisos;

private:
    std::string caminho_;
    int descritor_ = -1;
};

std::string Todos(const std::vector<std::string>& avisos)
{
    std::string texto;
    for (const std::string& aviso : avisos)
        texto += aviso + "\n---\n";
    return texto;
}

// Before any run the settlement is pending and nothing has run; after a
// manual run the same question finds the run, in words and in JSON, and the
// settlement done.
TEST(SituacaoProcesso, AntesEDepoisDeUmaRodada)
{
    const BancoTeste banco;
    AcertoPendente(banco);
    const ProgramaInstalado i(banco.Caminho());

    const Resposta antes = Situacao(i);
    EXPECT_EQ(antes.codigo, 0) << antes.saida;
    EXPECT_EQ(antes.saida.rfind("OK: nenhuma rodada registrada; próxima às ", 0), 0u) << antes.saida;
    EXPECT_NE(antes.saida.find("Monitor residente: nenhum\n"), std::string::npos) << antes.saida;
    EXPECT_NE(antes.saida.find("Pendentes: 0 NFs, 0 duplicatas, 1 acertos,"), std::string::npos) << antes.saida;
    EXPECT_NE(antes.saida.find("Rodada em andamento: nenhuma\n"), std::string::npos) << antes.saida;

    ProcessoPrograma manual = i.Iniciar({"manual"});
    ASSERT_TRUE(manual.Esperar(kLimiteSegundos)) << manual.SaidaErro();
    ASSERT_EQ(manual.CodigoSaida(), 0) << manual.SaidaErro();

    const Resposta depois = Situacao(i);
    EXPECT_EQ(depois.codigo, 0) << depois.saida;
    EXPECT_EQ(depois.saida.rfind("OK: última rodada concluída em ", 0), 0u) << depois.saida;
    EXPECT_NE(depois.saida.find("Pendentes: 0 NFs, 0 duplicatas, 0 acertos,"), std::string::npos) << depois.saida;
    EXPECT_NE(depois.saida.find(", manual, concluída; linhas tipo 1: 0, tipo 2: 0, tipo 3: 1\n"), std::string::npos)
        << depois.saida;

    const Resposta json = Situacao(i, {"--json", "situacao"});
    EXPECT_EQ(json.codigo, 0) << json.saida;
    const QJsonObject objeto = Json(json.saida);
    EXPECT_EQ(objeto["codigo"].toInt(), 0);
    EXPECT_EQ(objeto["pendencias"].toObject()["acertos"].toInt(), 0);
    ASSERT_EQ(objeto["rodadas"].toArray().size(), 1);
    const QJsonObject rodada = objeto["rodadas"].toArray()[0].toObject();
    EXPECT_EQ(rodada["resultado"].toString(), "ok");
    EXPECT_EQ(rodada["modo"].toString(), "manual");
    EXPECT_EQ(rodada["fases"].toArray().last().toObject()["numero"].toInt(), 9);
}

// No installation where the program is, and a database that cannot be
// opened: the state cannot be read, code 3, told in the summary line.
TEST(SituacaoProcesso, SemInstalacaoOuSemBancoDesconhecida)
{
    const BancoTeste banco;
    const ProgramaInstalado semBanco(banco.Caminho());
    semBanco.instalacao.ApontarBanco(semBanco.instalacao.Raiz() + "/nao-existe.fdb");
    const ProgramaInstalado semIni(banco.Caminho());
    std::filesystem::remove(semIni.instalacao.IniLocal());

    for (const ProgramaInstalado* instalado : {&semBanco, &semIni}) {
        const Resposta resposta = Situacao(*instalado);
        EXPECT_EQ(resposta.codigo, 3) << resposta.saida;
        EXPECT_NE(resposta.saida.find("DESCONHECIDO: "), std::string::npos) << resposta.saida;
    }
}

// While one installation runs through a server, the other's `situacao`
// sees the run from the database's monitoring tables; it takes no claim, so
// the run it looked at completes.
TEST(SituacaoProcesso, RodadaDeOutraInstalacaoVistaSemAtrapalhar)
{
    const BancoTeste banco;
    AcertoPendente(banco);
    banco.Executar(
        "create trigger retarda_comissao for mov_comissao before insert as declare fim timestamp; begin"
        "  fim = dateadd(15000 millisecond to cast('NOW' as timestamp));"
        "  while (cast('NOW' as timestamp) < fim) do begin end "
        "end");
    ServidorFirebird servidor;
    const ProgramaInstalado primeira(banco.Caminho(), servidor.Servidor());
    const ProgramaInstalado segunda(banco.Caminho(), servidor.Servidor());

    ProcessoPrograma rodando = primeira.Iniciar({"manual"});
    ASSERT_TRUE(AguardarAte(kLimiteSegundos, [&] {
        return primeira.Log().find("inicio_fase numero=7") != std::string::npos;
    })) << rodando.SaidaErro();
    const Resposta vista = Situacao(segunda);
    const Resposta json = Situacao(segunda, {"situacao", "--json"});

    EXPECT_EQ(vista.codigo, 0) << vista.saida;
    EXPECT_NE(vista.saida.find("rodada em andamento em outra instalação"), std::string::npos) << vista.saida;
    EXPECT_NE(vista.saida.find("  no banco: " + primeira.instalacao.Programa() + " (processo "), std::string::npos)
        << vista.saida;
    const QJsonArray noBanco = Json(json.saida)["no_banco"].toArray();
    ASSERT_EQ(noBanco.size(), 1) << json.saida;
    EXPECT_EQ(noBanco[0].toObject()["instalacao"].toString().toStdString(), primeira.instalacao.Programa());

    ASSERT_TRUE(rodando.Esperar(kLimiteSegundos)) << rodando.SaidaErro();
    EXPECT_EQ(rodando.CodigoSaida(), 0) << rodando.SaidaErro();
    servidor.Matar();
    EXPECT_EQ(banco.Escalar("select count(*) from mov_comissao").Inteiro(), 1);
}

// A manual run tells each phase and its result on the status line and
// leaves metrics a Prometheus parser reads.
TEST(SituacaoProcesso, RodadaAvisaFasesEGravaMetricas)
{
    const BancoTeste banco;
    AcertoPendente(banco);
    const ProgramaInstalado i(banco.Caminho());
    SocketAvisos socket(i.instalacao.Raiz() + "/notificacao");
    const std::string metricas = i.instalacao.Raiz() + "/telmoracomissao2.prom";

    ProcessoPrograma manual = i.Iniciar({"--metricas", metricas, "manual"}, "saida.txt",
                                        {"NOTIFY_SOCKET=" + i.instalacao.Raiz() + "/notificacao"});
    ASSERT_TRUE(socket.AguardarAviso("STATUS=Última rodada concluída em ")) << Todos(socket.avisos);
    ASSERT_TRUE(manual.Esperar(kLimiteSegundos)) << manual.SaidaErro();
    EXPECT_EQ(manual.CodigoSaida(), 0) << manual.SaidaErro();

    const std::string avisos = Todos(socket.avisos);
    std::size_t anterior = 0;
    // Phase 4 shows only when it has payments to write back.
    for (const int fase : {1, 2, 3, 5, 6, 7, 8, 9}) {
        const std::size_t posicao = avisos.find("STATUS=Fase " + std::to_string(fase) + "/9", anterior);
        ASSERT_NE(posicao, std::string::npos) << fase << "\n" << avisos;
        anterior = posicao;
    }
    EXPECT_EQ(avisos.find("READY=1"), std::string::npos) << avisos;

    const auto amostras = LerMetricasPrometheus(metricas);
    EXPECT_EQ(ValorMetrica(amostras, "telmora_comissao_ultima_rodada_resultado", {{"resultado", "ok"}}), 1);
    EXPECT_EQ(ValorMetrica(amostras, "telmora_comissao_ultima_rodada_linhas", {{"tipo", "3"}}), 1);
    EXPECT_EQ(ValorMetrica(amostras, "telmora_comissao_pendencias", {{"tipo", "acertos"}}), 0);
}

// The resident monitor: ready with its status once it waits for its hour,
// alive on the watchdog while its loop runs, seen by `situacao`, and
// stopping on SIGTERM, after which the state file no longer has it.
TEST(SituacaoProcesso, ResidenteAvisaOServico)
{
    const BancoTeste banco;
    const ProgramaInstalado i(banco.Caminho());
    SocketAvisos socket(i.instalacao.Raiz() + "/notificacao");

    ProcessoPrograma residente = i.Iniciar(
        {}, "saida.txt", {"NOTIFY_SOCKET=" + i.instalacao.Raiz() + "/notificacao", "WATCHDOG_USEC=400000"});
    ASSERT_TRUE(socket.AguardarAviso("READY=1")) << Todos(socket.avisos) << residente.SaidaErro();
    EXPECT_NE(socket.avisos.back().find("STATUS=Nenhuma rodada registrada; próxima às "), std::string::npos)
        << socket.avisos.back();
    ASSERT_TRUE(socket.AguardarAviso("WATCHDOG=1"));
    ASSERT_TRUE(socket.AguardarAviso("WATCHDOG=1"));

    const Resposta vista = Situacao(i);
    EXPECT_EQ(vista.codigo, 0) << vista.saida;
    EXPECT_NE(vista.saida.find("Monitor residente: em execução (pid "), std::string::npos) << vista.saida;

    residente.Sinalizar(SIGTERM);
    ASSERT_TRUE(socket.AguardarAviso("STOPPING=1")) << Todos(socket.avisos);
    ASSERT_TRUE(residente.Esperar(kLimiteSegundos)) << residente.SaidaErro();
    EXPECT_EQ(residente.CodigoSaida(), 0) << residente.SaidaErro();
    EXPECT_NE(i.Ler("Dados/telmoraComissao2.situacao").find("\"monitor\": null"), std::string::npos)
        << i.Ler("Dados/telmoraComissao2.situacao");
}

}  // namespace
