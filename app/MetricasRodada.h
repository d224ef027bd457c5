#pragma once
// The last run in the Prometheus text format, for a collector that reads
// files (the node exporter's textfile collector reads it as it is): start,
// end and duration, result, rows per movement type, sources done per phase,
// left and set aside per reason, what is pending now per kind and each
// phase's seconds. The file is replaced whole after each run.
#include <optional>
#include <string>

#include "commission/Pendencias.h"

struct RodadaArquivada;

// rodada: a finished run. pendencias: none when they could not be counted.
std::string TextoMetricas(const RodadaArquivada& rodada, const std::optional<Pendencias>& pendencias);
