#pragma once
// What `situacao` found, its exit code and its two outputs: for a person
// (one summary line, then the detail) and for a program (one JSON object
// with the same content). The exit codes are those of monitoring plugins,
// so a check command can run it as it is.
#include <optional>
#include <string>
#include <vector>

#include "app/EstadoMonitor.h"
#include "commission/Pendencias.h"
#include "db/ReivindicacaoBanco.h"

struct RelatorioSituacao {
    Instante agora;
    bool monitorResidente = false;               // a live monitor holds the lock file
    std::optional<MonitorArquivado> monitor;     // its entry in the state file
    std::optional<RodadaArquivada> emAndamento;  // a run of this installation under way
    std::vector<ReivindicacaoVista> noBanco;     // runs the database shows under way, from any installation
    std::vector<RodadaArquivada> rodadas;        // finished runs, the newest first
    Pendencias pendencias;
    std::string hora;                 // of the daily run
    std::optional<Instante> proxima;  // the next due hour; none when the hour is not a number
    std::string atualizacao;
};

constexpr int kSituacaoOk = 0;
constexpr int kSituacaoAlerta = 1;    // sources left or set aside; no run for too long
constexpr int kSituacaoCritica = 2;   // the last run failed or was interrupted
constexpr int kSituacaoIlegivel = 3;  // no installation, no database, an unreadable state file

// A resident monitor whose last run is older than this is overdue.
constexpr auto kAtrasoMaximo = std::chrono::hours(26);

int CodigoSituacao(const RelatorioSituacao& relatorio);
std::string TextoSituacao(const RelatorioSituacao& relatorio);
std::string JsonSituacao(const RelatorioSituacao& relatorio);
// The state could not be read: the summary line (or object) with the reason.
std::string TextoSituacaoIlegivel(const std::string& motivo);
std::string JsonSituacaoIlegivel(const std::string& motivo);
