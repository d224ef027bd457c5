// The metrics of a run as a real Prometheus parser reads them: each figure
// under its name and labels, reasons with quotes, backslashes and line ends
// intact in their labels.
#include <gtest/gtest.h>

#include "app/EstadoMonitor.h"
#include "app/MetricasRodada.h"
#include "plataforma/Arquivos.h"
#include "tests/fixtures/LeitorPrometheus.h"
#include "tests/fixtures/PastaTemporaria.h"

namespace {

using namespace std::chrono_literals;

// A run 28 s long with four phases, two sources left under one reason, and one set-aside source
// whose reason holds a quote, a backslash and a line end.
RodadaArquivada RodadaComTudo()
{
    RodadaArquivada rodada;
    rodada.inicio = Instante(std::chrono::seconds(1715076312));
    rodada.fim = rodada.inicio + 28s;
    rodada.desfecho = DesfechoRodada::Ok;
    // Phases 5, 6 and 7 feed line types 1, 2 and 3 below: 340, 12 and 1.
    rodada.fases = {{1, 20, 40, 1.5}, {5, 12, 340, 2.25}, {6, 3, 12, 0.5}, {7, 1, 1, 0.125}};
    ContarFonte(rodada.deixadas, "base de comissão zero", "NF 123");
    ContarFonte(rodada.deixadas, "base de comissão zero", "NF 124");
    ContarFonte(rodada.separadas, "motivo \"citado\" com \\ e\nquebra", "Duplicata 9");
    return rodada;
}

// The metrics text is written to a file and parsed back, so the checks are on what a parser sees,
// not on exact bytes. The folder is removed when this returns, after the samples are read.
std::vector<AmostraPrometheus> Lidas(const RodadaArquivada& rodada, const std::optional<Pendencias>& pendencias)
{
    const PastaTemporaria pasta;
    const std::string arquivo = pasta.Caminho() + "/telmoracomissao2.prom";
    GravarArquivo(arquivo, TextoMetricas(rodada, pendencias));
    return LerMetricasPrometheus(arquivo);
}

TEST(MetricasRodada, LidasPorUmLeitorPrometheus)
{
    // The first backlog figure, 4, shows up as "notas" and the last, 5, as "estornos".
    const auto amostras = Lidas(RodadaComTudo(), Pendencias{4, 3, 2, 1, 5});
    const std::string p = "telmora_comissao_";

    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_inicio_timestamp_seconds"), 1715076312);
    // 1715076312 + 28 s = 1715076340.
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_fim_timestamp_seconds"), 1715076340);
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_duracao_seconds"), 28);
    // The outcome is one series per label: 1 for the run's outcome, 0 for the other.
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_resultado", {{"resultado", "ok"}}), 1);
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_resultado", {{"resultado", "falha"}}), 0);
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_linhas", {{"tipo", "1"}}), 340);
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_linhas", {{"tipo", "2"}}), 12);
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_linhas", {{"tipo", "3"}}), 1);
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_fontes", {{"fase", "5"}}), 12);
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_fase_seconds", {{"fase", "5"}}), 2.25);
    // Two invoices left under the same reason are summed into one sample with value 2.
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_fontes_deixadas", {{"motivo", "base de comissão zero"}}), 2);
    // The label must come back with its quote, backslash and line end restored by the parser.
    EXPECT_EQ(ValorMetrica(amostras, p + "ultima_rodada_fontes_separadas",
                           {{"motivo", "motivo \"citado\" com \\ e\nquebra"}}),
              1);
    EXPECT_EQ(ValorMetrica(amostras, p + "pendencias", {{"tipo", "notas"}}), 4);
    EXPECT_EQ(ValorMetrica(amostras, p + "pendencias", {{"tipo", "estornos"}}), 5);
}

// A run that failed has no backlog counted and no phase after the one that
// failed: the file is still one the parser reads.
TEST(MetricasRodada, RodadaQueFalhouSemPendencias)
{
    // No phases and no deixadas/separadas: a run this bare must still yield a file the parser
    // reads.
    RodadaArquivada rodada;
    rodada.inicio = Instante(std::chrono::seconds(1715076312));
    rodada.fim = rodada.inicio + 3s;
    rodada.desfecho = DesfechoRodada::Falha;
    const auto amostras = Lidas(rodada, std::nullopt);

    EXPECT_EQ(ValorMetrica(amostras, "telmora_comissao_ultima_rodada_resultado", {{"resultado", "falha"}}), 1);
    // ValorMetrica throws when no sample matches. So the backlog series is absent, not written as
    // zero.
    EXPECT_THROW(ValorMetrica(amostras, "telmora_comissao_pendencias", {{"tipo", "notas"}}), std::runtime_error);
}

}  // namespace
