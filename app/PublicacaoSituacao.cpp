/*
 * Publishes the monitor's and the current run's state in two places: a state file shared with
 * other processes of the installation, and status messages to the service manager. The expected
 * order is IniciarMonitor, then per run IniciarRodada, IniciarFase, Avancar, Deixar and Separar,
 * then ConcluirRodada, and finally EncerrarMonitor. A simulation run is never published. Each
 * write goes through Escrever, which reports a failure once until a write succeeds again.
 */
#include "app/PublicacaoSituacao.h"

#include <algorithm>
#include <utility>

#include "app/MetricasRodada.h"
#include "plataforma/ArquivoTemporario.h"
#include "plataforma/AvisoServico.h"
#include "plataforma/Processos.h"

namespace {

// Progress reaches the file every few seconds and the status line every
// second: each record of a phase would be a disk write.
constexpr auto kIntervaloGravacao = std::chrono::seconds(5);
constexpr auto kIntervaloStatus = std::chrono::seconds(1);

Instante Agora()
{
    // The file keeps whole seconds; a run is found again by its process and start.
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

void GuardarRodada(EstadoMonitor& estado, const RodadaArquivada& rodada)
{
    // Rewrites during the same run replace its earlier entry, matched by process id and
    // whole-second start, instead of adding a new one.
    std::erase_if(estado.rodadas,
                  [&](const RodadaArquivada& r) { return r.pid == rodada.pid && r.inicio == rodada.inicio; });
    estado.rodadas.push_back(rodada);
    // Entries are kept newest first. The stable sort keeps equal starts in their order, and the
    // resize drops the oldest beyond the kept count.
    std::stable_sort(estado.rodadas.begin(), estado.rodadas.end(),
                     [](const RodadaArquivada& a, const RodadaArquivada& b) { return a.inicio > b.inicio; });
    if (estado.rodadas.size() > EstadoMonitor::kRodadasGuardadas)
        estado.rodadas.resize(EstadoMonitor::kRodadasGuardadas);
}

}  // namespace

PublicacaoSituacao::PublicacaoSituacao(std::function<void(const std::string&)> aoFalhar)
    : aoFalhar_(std::move(aoFalhar))
{
}

void PublicacaoSituacao::IniciarMonitor(const std::string& arquivo, const std::string& hora)
{
    arquivo_ = arquivo;
    monitor_ = MonitorArquivado{IdProprioProcesso(), Agora(), hora};
    Gravar();
    // Before this process has finished any run, the status shows the last completed run found in
    // the file.
    AvisarServico("READY=1\nSTATUS=" + StatusEntreRodadas(UltimaRodadaConcluida(arquivo), hora));
}

void PublicacaoSituacao::EncerrarMonitor()
{
    // This message is sent even if the monitor never started. Without a started monitor there is
    // nothing to remove from the file.
    AvisarServico("STOPPING=1");
    if (!monitor_)
        return;
    monitor_.reset();
    // With this flag, Gravar removes the monitor entry only if it still carries this process's id,
    // so another monitor's entry stays.
    monitorEncerrado_ = true;
    Gravar();
}

void PublicacaoSituacao::IniciarRodada(const std::string& arquivo, const ResumoRodada& resumo)
{
    // When this is false, every later run call up to ConcluirRodada returns at once.
    rodadaEmAndamento_ = resumo.modo != ModoRodada::Simulacao;
    if (!rodadaEmAndamento_)
        return;
    arquivo_ = arquivo;
    rodada_ = RodadaArquivada{};
    rodada_->pid = IdProprioProcesso();
    // The start is floored to whole seconds, like the file, so GuardarRodada can match this run's
    // entry again.
    rodada_->inicio = std::chrono::floor<std::chrono::seconds>(resumo.inicio);
    rodada_->modo = resumo.modo;
    Gravar();
    AvisarServico("STATUS=" + StatusRodada(*rodada_));
}

void PublicacaoSituacao::IniciarFase(int numero)
{
    if (!rodadaEmAndamento_)
        return;
    rodada_->fase = numero;
    rodada_->posicao = 0;
    rodada_->maximo = 0;
    Gravar();
    AvisarServico("STATUS=" + StatusRodada(*rodada_));
    // Restarting the status timer here keeps Avancar from repeating this status within the next
    // second.
    ultimoStatus_ = std::chrono::steady_clock::now();
}

void PublicacaoSituacao::Avancar(long long posicao, long long maximo)
{
    if (!rodadaEmAndamento_)
        return;
    rodada_->posicao = posicao;
    rodada_->maximo = maximo;
    const auto agora = std::chrono::steady_clock::now();
    // For example, with Avancar called every 200 ms, about every fifth call sends a status. The
    // file is rewritten only once five seconds have passed since the last successful Gravar.
    if (agora - ultimoStatus_ >= kIntervaloStatus) {
        AvisarServico("STATUS=" + StatusRodada(*rodada_));
        ultimoStatus_ = agora;
    }
    if (agora - ultimaGravacao_ >= kIntervaloGravacao)
        Gravar();
}

void PublicacaoSituacao::Deixar(const FonteDeixada& deixada)
{
    if (rodadaEmAndamento_)
        ContarFonte(rodada_->deixadas, deixada.motivo, deixada.fonte);
}

void PublicacaoSituacao::Separar(const std::string& fonte, const std::string& motivo)
{
    if (rodadaEmAndamento_)
        ContarFonte(rodada_->separadas, motivo, fonte);
}

void PublicacaoSituacao::ConcluirRodada(const ResumoRodada& resumo, const std::optional<Pendencias>& pendencias,
                                        const std::string& hora)
{
    if (!rodadaEmAndamento_)
        return;
    // Cleared first, so any call after the run ends is ignored until the next IniciarRodada.
    rodadaEmAndamento_ = false;
    rodada_->fim = std::chrono::floor<std::chrono::seconds>(resumo.fim);
    rodada_->desfecho = resumo.desfecho;
    rodada_->falha = resumo.falha;
    rodada_->fases = resumo.fases;
    Gravar();
    // The metrics file is written only when a path is set. A failure here is reported through the
    // same once-only path as the state file.
    if (!metricas_.empty())
        Escrever([&] { SubstituirArquivo(metricas_, TextoMetricas(*rodada_, pendencias)); });
    AvisarServico("STATUS=" + StatusEntreRodadas(rodada_, hora));
}

std::optional<RodadaArquivada> PublicacaoSituacao::UltimaRodadaConcluida(const std::string& arquivo)
{
    try {
        // Entries are stored newest first, so the first one with an outcome is the latest
        // completed run. Runs still under way have no outcome and are skipped.
        for (const RodadaArquivada& rodada : LerEstadoMonitor(arquivo).rodadas)
            if (rodada.desfecho)
                return rodada;
    } catch (const std::exception&) {
        // Without the file the window shows no run, as before any.
    }
    return std::nullopt;
}

std::string PublicacaoSituacao::StatusRodada(const RodadaArquivada& rodada)
{
    if (rodada.fase == 0)
        return "Rodada iniciada";
    const std::string fase = "Fase " + std::to_string(rodada.fase) + "/9";
    // For example, this gives "Fase 3/9" while the phase has no total, and "Fase 3/9: 4 de 10"
    // once it has one.
    if (rodada.maximo <= 0)
        return fase;
    return fase + ": " + std::to_string(rodada.posicao) + " de " + std::to_string(rodada.maximo);
}

std::string PublicacaoSituacao::StatusEntreRodadas(const std::optional<RodadaArquivada>& ultima,
                                                   const std::string& hora)
{
    const std::string proxima = "; próxima às " + hora + "h";
    if (!ultima)
        return "Nenhuma rodada registrada" + proxima;
    return "Última rodada " + DescricaoResultado(*ultima) + " em " + TextoTela(ultima->fim.value_or(ultima->inicio)) +
           proxima;
}

// The file is read again each time: a manual run and the resident monitor
// of the same installation share it, and each keeps the other's entries.
void PublicacaoSituacao::Gravar()
{
    // Nothing is written before IniciarMonitor or IniciarRodada has given a file.
    if (arquivo_.empty())
        return;
    Escrever([&] {
        EstadoMonitor estado;
        try {
            estado = LerEstadoMonitor(arquivo_);
        } catch (const std::exception&) {
            // A file that cannot be read is replaced by what this process knows.
        }
        if (monitor_)
            estado.monitor = monitor_;
        else if (monitorEncerrado_ && estado.monitor && estado.monitor->pid == IdProprioProcesso())
            estado.monitor.reset();
        if (rodada_)
            GuardarRodada(estado, *rodada_);
        GravarEstadoMonitor(arquivo_, estado);
        // Reached only when the write succeeds. After a failure, the next Avancar tries again
        // without waiting another five seconds.
        ultimaGravacao_ = std::chrono::steady_clock::now();
    });
}

void PublicacaoSituacao::Escrever(const std::function<void()>& gravar)
{
    try {
        gravar();
        // A success re-arms the report, so a later failure is told again.
        falhaInformada_ = false;
    } catch (const std::exception& erro) {
        if (!falhaInformada_)
            aoFalhar_(erro.what());
        falhaInformada_ = true;
    }
}
