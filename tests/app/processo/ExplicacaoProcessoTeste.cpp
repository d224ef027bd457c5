// An explanation asked beside a real run on the same database, through a
// server, in either order: whichever comes second finds the database busy,
// says so in one line and ends with the busy code, touching nothing; the
// first ends well. Each program runs in a process name space of its own.
#include <gtest/gtest.h>

#include <string>

#include "comum/Literais.h"
#include "db/Credenciais.h"
#include "db/firebird/BancoDados.h"
#include "db/firebird/Consulta.h"
#include "db/firebird/Transacao.h"
#include "tests/fixtures/BancoTeste.h"
#include "tests/fixtures/Isql.h"
#include "tests/fixtures/ProcessoPrograma.h"
#include "tests/fixtures/ProgramaInstalado.h"
#include "tests/fixtures/ServidorFirebird.h"
#include "update/AtualizarEstruturaParametro.h"

namespace {

constexpr int kLimiteSegundos = 120;
constexpr int kSaidaBancoOcupado = 4;
const char* const kExplicacaoOcupada =
    "Aviso do Sistema: Outro monitor está processando as comissões deste banco de dados; a explicação não foi "
    "feita.\n";
const char* const kRodadaOcupada =
    "Aviso do Sistema: A linha de parâmetros deste banco de dados (tab_parametro) está em uso por outro monitor ou"
    " programa; esta rodada não foi feita.\n";

// A connection through the server with a transaction of its own, as another
// program of the suite opens one.
struct ConexaoPeloServidor {
    explicit ConexaoPeloServidor(const std::string& local)
    {
        const Credenciais credenciais = CredenciaisConexao();
        banco.NomeBanco = local;
        banco.Parametros = {"user_name=" + credenciais.usuario, "password=" + credenciais.senha};
        transacao.Parametros = {"read_committed", "rec_version", "nowait"};
        transacao.DefinirBanco(&banco);
        banco.DefinirTransacaoPadrao(&transacao);
    }

    BancoDados banco{"conexaoTeste"};
    Transacao transacao{"transacaoTeste"};
};

// Pending invoices whose every update waits in the database: a run's phase 1
// and an explanation's setting apart of its invoice each last some seconds.
// The monitor has started on this database before: the indexes its start
// creates are there.
struct BancoLento {
    BancoLento()
    {
        ExecutarIsql(banco.Caminho(), DadosGerados(100));
        banco.Executar(
            "create trigger retarda_nota for mov_nf_comercio before update as declare fim timestamp; begin"
            "  fim = dateadd(100 millisecond to cast('NOW' as timestamp));"
            "  while (cast('NOW' as timestamp) < fim) do begin end "
            "end");
        const char* const primeiraPendente =
            "select first 1 nr_nota_fiscal from mov_nf_comercio where st_calc_comissao = 'S' order by id_nf_comercio";
        numero = banco.Escalar(primeiraPendente).Texto();
        ConexaoPeloServidor conexao(Local());
        GarantirIndicesDoCalculo(conexao.banco);
    }

    std::string Local() const { return servidor.Servidor() + ":" + banco.Caminho(); }

    // Whether another connection is running a statement with this text now,
    // as the server's monitoring tables show it.
    bool EmExecucao(const std::string& trecho) const
    {
        ConexaoPeloServidor conexao(Local());
        Consulta consulta("qryMonitoracao", &conexao.banco);
        consulta.Abrir(
            " select count(*) as qtde from mon$statements where mon$state = 1 and"
            " mon$attachment_id <> current_connection and mon$sql_text containing " +
            LiteralTexto(trecho));
        return consulta.Campo("qtde").Inteiro() > 0;
    }

    BancoTeste banco;
    std::string numero;  // of a pending invoice
    ServidorFirebird servidor;
};

}  // namespace

TEST(ExplicacaoProcesso, DuranteUmaRodadaDizQueOBancoEstaOcupado)
{
    const BancoLento b;
    const ProgramaInstalado i(b.banco.Caminho(), b.servidor.Servidor());

    ProcessoPrograma rodada = i.Iniciar({"manual"}, "rodada.txt");
    ASSERT_TRUE(AguardarAte(kLimiteSegundos, [&] {
        return i.Log().find("inicio_fase numero=1") != std::string::npos || rodada.Esperar(0);
    }));
    ASSERT_FALSE(rodada.Terminou()) << rodada.SaidaErro();
    ProcessoPrograma explicacao = i.Iniciar({"explicar", "NF", b.numero}, "explicacao.txt");

    ASSERT_TRUE(explicacao.Esperar(kLimiteSegundos)) << explicacao.SaidaErro();
    EXPECT_EQ(explicacao.CodigoSaida(), kSaidaBancoOcupado);
    EXPECT_EQ(explicacao.SaidaErro(), kExplicacaoOcupada);

    ASSERT_TRUE(rodada.Esperar(kLimiteSegundos)) << rodada.SaidaErro();
    EXPECT_EQ(rodada.CodigoSaida(), 0) << rodada.SaidaErro();
    EXPECT_NE(i.Log().find(" resultado=ok\n"), std::string::npos) << i.Log();
}

// The run that comes while the explanation works is refused before its first
// phase; once the explanation has ended, a run finds every invoice as it was
// and ends well.
TEST(ExplicacaoProcesso, RodadaDuranteUmaExplicacaoDizQueOBancoEstaOcupado)
{
    const BancoLento b;
    const ProgramaInstalado i(b.banco.Caminho(), b.servidor.Servidor());

    ProcessoPrograma explicacao = i.Iniciar({"explicar", "NF", b.numero}, "explicacao.txt");
    ASSERT_TRUE(AguardarAte(kLimiteSegundos,
                            [&] { return b.EmExecucao("set st_calc_comissao = 'N'") || explicacao.Esperar(0); }));
    ASSERT_FALSE(explicacao.Terminou()) << explicacao.SaidaErro();
    ProcessoPrograma rodada = i.Iniciar({"manual"}, "rodada.txt");

    ASSERT_TRUE(rodada.Esperar(kLimiteSegundos)) << rodada.SaidaErro();
    EXPECT_EQ(rodada.CodigoSaida(), kSaidaBancoOcupado) << rodada.SaidaErro();
    EXPECT_NE(rodada.SaidaErro().find(kRodadaOcupada), std::string::npos) << rodada.SaidaErro();
    EXPECT_EQ(i.Log().find("inicio modo="), std::string::npos) << i.Log();

    ASSERT_TRUE(explicacao.Esperar(kLimiteSegundos)) << explicacao.SaidaErro();
    EXPECT_EQ(explicacao.CodigoSaida(), 0) << explicacao.SaidaErro();
    EXPECT_NE(explicacao.SaidaErro().find("NF " + b.numero + "\n"), std::string::npos) << explicacao.SaidaErro();

    ExecutarIsql(b.Local(), "drop trigger retarda_nota;\ncommit;\n");
    ProcessoPrograma depois = i.Iniciar({"manual"}, "depois.txt");
    ASSERT_TRUE(depois.Esperar(kLimiteSegundos)) << depois.SaidaErro();
    EXPECT_EQ(depois.CodigoSaida(), 0) << depois.SaidaErro();
    EXPECT_NE(i.Log().find(" resultado=ok\n"), std::string::npos) << i.Log();
}
