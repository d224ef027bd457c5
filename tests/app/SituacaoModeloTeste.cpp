// The state file as the window model keeps it: a resident monitor enters
// itself when it starts waiting and leaves when it closes, each run is kept
// with its result, and a monitor started afterwards shows that run in its
// window instead of no run at all.
#include <gtest/gtest.h>

#include "app/EstadoMonitor.h"
#include "plataforma/Processos.h"
#include "tests/fixtures/Modelo.h"

namespace {

TEST(SituacaoModelo, RodadaGuardadaEMostradaAoReiniciar)
{
    ModeloTeste m;
    m.instalacao.PrepararAtualizacaoEmDia();
    m.banco.Executar(
        "insert into mov_acerto_comissao (id_acerto_comissao, dt_pagamento, id_vendedor, vl_acerto, "
        "tp_acerto, st_irrf, ds_acerto, id_empresa, st_calc_comissao) "
        "values (1, '2013-03-20', 7, 150, 'D', 'N', 'ACERTO', 1, 'S')");
    const std::string arquivo = m.instalacao.PastaDados() + "/telmoraComissao2.situacao";

    m.modelo.FormCreate();
    EstadoMonitor estado = LerEstadoMonitor(arquivo);
    ASSERT_TRUE(estado.monitor.has_value());
    EXPECT_EQ(estado.monitor->pid, IdProprioProcesso());
    EXPECT_EQ(estado.monitor->hora, "07");
    EXPECT_TRUE(estado.rodadas.empty());

    m.modelo.BitBtn2Click();
    m.modelo.FormClose();
    estado = LerEstadoMonitor(arquivo);
    EXPECT_FALSE(estado.monitor.has_value());
    ASSERT_EQ(estado.rodadas.size(), 1u);
    const RodadaArquivada& rodada = estado.rodadas[0];
    EXPECT_EQ(rodada.desfecho, DesfechoRodada::Ok);
    EXPECT_EQ(rodada.modo, ModoRodada::Residente);
    EXPECT_EQ(rodada.fase, 9);
    EXPECT_EQ(rodada.LinhasDoTipo(3), 1);
    ASSERT_FALSE(rodada.fases.empty());
    EXPECT_EQ(rodada.fases.back().numero, 9);
    EXPECT_EQ(m.modelo.lblResultadoAtualizacao.Caption, "concluída");

    TfrmPrincipal reiniciado(m.tela, ServicosTeste(m.relogio, m.instalacao.Programa(), m.finalizador), {});
    reiniciado.FormCreate();
    EXPECT_EQ(reiniciado.lblInicioAtualizacao.Caption, TextoTela(rodada.inicio));
    EXPECT_EQ(reiniciado.lblUltimaAtualizacao.Caption, TextoTela(*rodada.fim));
    EXPECT_EQ(reiniciado.lblResultadoAtualizacao.Caption, "concluída");
    reiniciado.FormClose();
}

}  // namespace
