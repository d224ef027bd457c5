#pragma once
// The state file beside the lock file: the resident monitor that holds the
// installation and the last runs, the one under way included, as JSON. It
// is what `situacao` and a restarted window read of past runs, so it is
// replaced whole and at once (a temporary file on disk renamed over it):
// a reader finds the previous version or the next one, never half of one.
//   {"versao":1,"monitor":{"pid":812,"inicio":"2024-05-07T06:58:10-03:00","hora":"7"},
//    "rodadas":[{"pid":812,"inicio":"2024-05-07T07:05:12-03:00","fim":null,"modo":"residente",
//                "resultado":"andamento","fase":6,"posicao":120,"maximo":3000,"falha":null,
//                "fases":[{"numero":1,"fontes":20,"linhas":40,"segundos":1.5}],
//                "deixadas":[{"motivo":"base de comissão zero","quantidade":1,"fontes":["NF 123"]}],
//                "separadas":[]}]}
// The newest run comes first; "resultado" is "andamento", "ok", "falha" or
// "interrompida".
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "commission/ResumoRodada.h"

class QJsonObject;

using Instante = std::chrono::system_clock::time_point;

// Sources of one reason, counted, the first few of them named.
struct FontesPorMotivo {
    static constexpr std::size_t kNomeadas = 5;
    std::string motivo;
    long long quantidade = 0;
    std::vector<std::string> fontes;
    bool operator==(const FontesPorMotivo&) const = default;
};

struct RodadaArquivada {
    long long pid = 0;  // the process that ran it
    Instante inicio;
    std::optional<Instante> fim;  // none while under way
    ModoRodada modo = ModoRodada::Residente;
    std::optional<DesfechoRodada> desfecho;  // none while under way
    int fase = 0;                            // the phase under way or the last one
    long long posicao = 0;                   // the phase's progress, of maximo
    long long maximo = 0;
    std::optional<std::string> falha;
    std::vector<ResumoFase> fases;
    std::vector<FontesPorMotivo> deixadas;   // left as they were: figures that cannot be computed
    std::vector<FontesPorMotivo> separadas;  // set aside: commission already paid
    // Rows written of a movement type, "1" to "3": phases 5 to 7 write them.
    long long LinhasDoTipo(int tipo) const;
};

struct MonitorArquivado {
    long long pid = 0;
    Instante inicio;
    std::string hora;  // of the daily run
};

struct EstadoMonitor {
    static constexpr std::size_t kRodadasGuardadas = 10;
    std::optional<MonitorArquivado> monitor;
    std::vector<RodadaArquivada> rodadas;  // the newest first
};

// Adds one source to its reason's count, naming it while few are named.
void ContarFonte(std::vector<FontesPorMotivo>& grupos, const std::string& motivo, const std::string& fonte);

// Times as ISO 8601 with the local offset, for people and programs alike.
std::string TextoInstante(Instante instante);
std::string TextoModo(ModoRodada modo);
std::string TextoResultado(const RodadaArquivada& rodada);
// For the operator: "dd/mm/yyyy hh:mm:ss" in local time, and the result in words.
std::string TextoTela(Instante instante);
std::string DescricaoResultado(const RodadaArquivada& rodada);
// The same in a word or two, for the window.
std::string ResultadoBreve(const RodadaArquivada& rodada);

QJsonObject JsonRodada(const RodadaArquivada& rodada);
std::string JsonEstado(const EstadoMonitor& estado);
// Throws std::runtime_error naming the file when it is not a state file.
EstadoMonitor LerJsonEstado(const std::string& json, const std::string& arquivo);

// A missing file is an empty state; one that cannot be read or understood
// throws std::runtime_error naming it.
EstadoMonitor LerEstadoMonitor(const std::string& arquivo);
// Throws std::runtime_error naming the file when it cannot be replaced.
void GravarEstadoMonitor(const std::string& arquivo, const EstadoMonitor& estado);
