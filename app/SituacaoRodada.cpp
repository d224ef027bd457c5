// The model's side of the state it publishes: where the state file is, the
// last run a restarted window shows, and the backlog the metrics carry.
#include "app/ArquivoTrava.h"
#include "app/UnPrincipal.h"
#include "plataforma/Caminhos.h"

std::string TfrmPrincipal::ArquivoSituacao() const
{
    return CaminhoJuntoATrava(servicos_.programa, PastaComSeparador(it_sLocaIniServidor), ".situacao");
}

// A restarted monitor shows the last run as it showed it before, instead of
// no run at all.
void TfrmPrincipal::MostrarUltimaRodada()
{
    const std::optional<RodadaArquivada> ultima = PublicacaoSituacao::UltimaRodadaConcluida(ArquivoSituacao());
    if (!ultima)
        return;
    lblInicioAtualizacao.Caption = TextoTela(ultima->inicio);
    if (ultima->fim)
        lblUltimaAtualizacao.Caption = TextoTela(*ultima->fim);
    lblResultadoAtualizacao.Caption = ResultadoBreve(*ultima);
    tela_.Repintar();
}

void TfrmPrincipal::MostrarResultado()
{
    if (const std::optional<RodadaArquivada>& ultima = publicacao_.UltimaRodada())
        lblResultadoAtualizacao.Caption = ResultadoBreve(*ultima);
    tela_.Repintar();
}

// Counted only for the metrics, and only after a run that ended well: a
// failed one may have lost its connection.
std::optional<Pendencias> TfrmPrincipal::PendenciasAoFim(DesfechoRodada desfecho)
{
    if (ArquivoMetricas.empty() || desfecho != DesfechoRodada::Ok)
        return std::nullopt;
    try {
        return ContarPendencias(*Sessao.IBD_BancoDados);
    } catch (const std::exception& erro) {
        tela_.Mensagem("As pendências não puderam ser contadas para as métricas: " + std::string(erro.what()),
                       kTituloAviso, Icone::Aviso);
        return std::nullopt;
    }
}
