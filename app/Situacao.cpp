// `situacao`: how the installation's monitor and its runs stand, from the
// state file, the lock file and the database, without taking a lock or a
// claim and without writing anything anywhere.
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "app/ArquivoTrava.h"
#include "app/TextoSituacao.h"
#include "app/UnPrincipal.h"
#include "comum/Conversao.h"
#include "comum/Texto.h"
#include "db/LeituraAvulsa.h"
#include "plataforma/Arquivos.h"
#include "plataforma/Caminhos.h"
#include "plataforma/Processos.h"
#include "update/CaminhosAtualizacao.h"
#include "update/VerificarAtualizacao.h"

namespace {

// The next time the clock shows the hour, in local time.
Instante ProximaHora(Instante agora, int hora)
{
    const std::time_t atual = std::chrono::system_clock::to_time_t(agora);
    std::tm local{};
    localtime_r(&atual, &local);
    local.tm_hour = hora;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    std::time_t proxima = std::mktime(&local);
    if (proxima <= atual) {
        ++local.tm_mday;
        local.tm_hour = hora;
        local.tm_isdst = -1;
        proxima = std::mktime(&local);
    }
    return std::chrono::system_clock::from_time_t(proxima);
}

// A run the file has under way whose process is gone was cut short (a kill,
// a power cut) and is the last run that ended.
void SepararRodadas(const std::vector<RodadaArquivada>& arquivadas, RelatorioSituacao& relatorio)
{
    for (RodadaArquivada rodada : arquivadas) {
        if (!rodada.desfecho && ProcessoVivo(rodada.pid)) {
            if (!relatorio.emAndamento)
                relatorio.emAndamento = rodada;
            continue;
        }
        if (!rodada.desfecho)
            rodada.desfecho = DesfechoRodada::Interrompida;
        relatorio.rodadas.push_back(rodada);
    }
}

}  // namespace

bool TfrmPrincipal::ModoSituacao() const
{
    return !argumentos_.empty() && Minusculas(argumentos_.front()) == "situacao";
}

void TfrmPrincipal::ConsultarSituacao()
{
    std::string texto;
    int codigo = kSituacaoIlegivel;
    try {
        const RelatorioSituacao relatorio = LevantarSituacao();
        codigo = CodigoSituacao(relatorio);
        texto = ExplicacaoEmJson ? JsonSituacao(relatorio) : TextoSituacao(relatorio);
    } catch (const std::exception& erro) {
        texto = ExplicacaoEmJson ? JsonSituacaoIlegivel(erro.what()) : TextoSituacaoIlegivel(erro.what());
    }
    DesconectarBanco();
    tela_.MostrarRelatorio("Situação do monitor", texto);
    EncerrarComFalha(codigo);
}

RelatorioSituacao TfrmPrincipal::LevantarSituacao()
{
    RelatorioSituacao relatorio;
    relatorio.agora = std::chrono::system_clock::now();
    const std::string pasta = PastaDadosServidor();
    const std::string local = LerCaminhoBanco();
    // The ini files were missing: already told on the error output.
    if (tela_.FimPedido())
        throw std::runtime_error("instalação não encontrada para " + servicos_.programa);

    const EstadoMonitor estado = LerEstadoMonitor(CaminhoJuntoATrava(servicos_.programa, pasta, ".situacao"));
    relatorio.monitorResidente = ArquivoTravaPreso(servicos_.programa, pasta);
    if (relatorio.monitorResidente)
        relatorio.monitor = estado.monitor;
    SepararRodadas(estado.rodadas, relatorio);

    // Opened here rather than through ConectarBanco, whose failure is silent.
    Sessao.Preparar(local);
    Sessao.IBD_BancoDados->Abrir();
    for (ReivindicacaoVista& vista : ReivindicacoesAtivas(*Sessao.IBD_BancoDados))
        relatorio.noBanco.push_back(std::move(vista));
    relatorio.pendencias = ContarPendencias(*Sessao.IBD_BancoDados);
    LeituraAvulsa leitura(*Sessao.IBD_BancoDados);
    relatorio.hora = leitura.Abrir(" select hr_atualizar_comissao from TAB_PARAMETRO where ID_PARAMETRO = 1")
                         .Campo("hr_atualizar_comissao")
                         .Texto();
    try {
        relatorio.proxima = ProximaHora(relatorio.agora, static_cast<int>(LerInteiro(relatorio.hora)));
    } catch (const std::exception&) {
        // An hour that is not a number: the monitor's window would take the current one.
    }
    relatorio.atualizacao = EstadoAtualizacao();
    return relatorio;
}

// The packaged program's updates are the package manager's; otherwise a copy
// of a different date in the update folder is taken at the monitor's next start.
std::string TfrmPrincipal::EstadoAtualizacao() const
{
    if (!servicos_.executavel.empty())
        return "pelo gerenciador de pacotes";
    const CaminhosAtualizacao caminhos = CaminhosDaAtualizacao();
    if (caminhos.pastaUpdate.empty())
        return "sem pasta de atualização";
    const std::string copia = caminhos.pastaUpdate + kSeparadorTexto + caminhos.nomeExe;
    if (!ArquivoExiste(copia))
        return "em dia";
    const std::string data = DataArquivoTexto(copia);
    if (data == DataArquivoTexto(servicos_.programa))
        return "em dia";
    return "versão de " + data + " na pasta de atualização, instalada no próximo início do monitor";
}
