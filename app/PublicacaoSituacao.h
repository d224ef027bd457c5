#pragma once
// How the monitor stands, told as it changes: to the state file beside the
// lock file (at the monitor's start and end, at a run's start, each phase
// and its end, and every few seconds of a phase's progress), to the service
// manager (ready, the status line, stopping) and, after each run, to the
// metrics file when one is set. A simulation writes nothing and is not told.
// A file that cannot be written is reported through aoFalhar, once until it
// is written again; the run goes on.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/EstadoMonitor.h"
#include "commission/Pendencias.h"

struct FonteDeixada;

class PublicacaoSituacao {
public:
    explicit PublicacaoSituacao(std::function<void(const std::string&)> aoFalhar);

    // Where the metrics go after each run; none when empty.
    void DefinirMetricas(std::string arquivo) { metricas_ = std::move(arquivo); }

    // The resident monitor now waits for its hour.
    void IniciarMonitor(const std::string& arquivo, const std::string& hora);
    void EncerrarMonitor();
    void IniciarRodada(const std::string& arquivo, const ResumoRodada& resumo);
    void IniciarFase(int numero);
    void Avancar(long long posicao, long long maximo);
    void Deixar(const FonteDeixada& deixada);
    void Separar(const std::string& fonte, const std::string& motivo);
    // hora: of the next daily run, for the status line.
    void ConcluirRodada(const ResumoRodada& resumo, const std::optional<Pendencias>& pendencias,
                        const std::string& hora);

    // The run this process published last, finished or not.
    const std::optional<RodadaArquivada>& UltimaRodada() const { return rodada_; }
    // The file's last finished run, for the window of a restarted monitor;
    // none when the file has none or cannot be read.
    static std::optional<RodadaArquivada> UltimaRodadaConcluida(const std::string& arquivo);
    // "Fase 6/9: 120 de 3000", and between runs the last one's result and the next hour.
    static std::string StatusRodada(const RodadaArquivada& rodada);
    static std::string StatusEntreRodadas(const std::optional<RodadaArquivada>& ultima, const std::string& hora);

private:
    void Gravar();
    void Escrever(const std::function<void()>& gravar);

    std::function<void(const std::string&)> aoFalhar_;
    std::string arquivo_;
    std::string metricas_;
    std::optional<MonitorArquivado> monitor_;
    bool monitorEncerrado_ = false;
    std::optional<RodadaArquivada> rodada_;  // of the run in progress, or the last one
    bool rodadaEmAndamento_ = false;
    std::chrono::steady_clock::time_point ultimaGravacao_;
    std::chrono::steady_clock::time_point ultimoStatus_;
    bool falhaInformada_ = false;
};
