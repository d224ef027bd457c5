// The exit code of `situacao`, as a monitoring system reads it: the last
// finished run decides, and a resident monitor that has not run for more
// than 26 hours is a warning.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "app/TextoSituacao.h"

namespace {

using namespace std::chrono_literals;

const Instante kAgora = Instante(std::chrono::seconds(1715076312));

RodadaArquivada Rodada(std::chrono::hours antes, DesfechoRodada desfecho, bool comDeixada = false)
{
    RodadaArquivada rodada;
    rodada.inicio = kAgora - antes;
    rodada.fim = rodada.inicio + 30s;
    rodada.desfecho = desfecho;
    if (comDeixada)
        ContarFonte(rodada.deixadas, "base de comissão zero", "NF 123");
    return rodada;
}

struct Caso {
    const char* nome;
    std::vector<RodadaArquivada> rodadas;         // the newest first
    std::optional<std::chrono::hours> monitorHa;  // a resident monitor started this long ago
    int codigo;
};

class CodigoDaSituacao : public ::testing::TestWithParam<Caso> {};

TEST_P(CodigoDaSituacao, DaUltimaRodadaEDoAtraso)
{
    RelatorioSituacao relatorio;
    relatorio.agora = kAgora;
    relatorio.rodadas = GetParam().rodadas;
    if (GetParam().monitorHa) {
        relatorio.monitorResidente = true;
        relatorio.monitor = MonitorArquivado{812, kAgora - *GetParam().monitorHa, "7"};
    }
    EXPECT_EQ(CodigoSituacao(relatorio), GetParam().codigo);

    // The JSON says the same, and its summary starts with the code's word.
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(JsonSituacao(relatorio))).object();
    EXPECT_EQ(json["codigo"].toInt(), GetParam().codigo);
    const char* const palavras[] = {"OK: ", "ALERTA: ", "CRÍTICO: "};
    EXPECT_TRUE(json["resumo"].toString().startsWith(palavras[GetParam().codigo]))
        << json["resumo"].toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Situacao, CodigoDaSituacao,
    ::testing::Values(Caso{"nenhuma_rodada_nem_monitor", {}, std::nullopt, 0},
                      Caso{"ultima_ok", {Rodada(2h, DesfechoRodada::Ok)}, 30h, 0},
                      Caso{"ultima_ok_com_fonte_deixada", {Rodada(2h, DesfechoRodada::Ok, true)}, std::nullopt, 1},
                      Caso{"ultima_falhou", {Rodada(2h, DesfechoRodada::Falha)}, std::nullopt, 2},
                      Caso{"ultima_interrompida", {Rodada(2h, DesfechoRodada::Interrompida)}, 3h, 2},
                      Caso{"falha_antiga_e_ultima_ok",
                           {Rodada(2h, DesfechoRodada::Ok), Rodada(26h, DesfechoRodada::Falha)},
                           std::nullopt,
                           0},
                      Caso{"residente_sem_rodada_ha_27h", {Rodada(27h, DesfechoRodada::Ok)}, 40h, 1},
                      Caso{"residente_novo_depois_de_rodada_antiga", {Rodada(72h, DesfechoRodada::Ok)}, 1h, 0},
                      Caso{"residente_que_nunca_rodou_ha_27h", {}, 27h, 1},
                      Caso{"rodada_antiga_sem_monitor", {Rodada(72h, DesfechoRodada::Ok)}, std::nullopt, 0}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
