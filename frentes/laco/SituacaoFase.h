#pragma once
// A run's progress in words, the same in the window and on the console: the
// phase, sources done of total, percent and an estimate of the time left.
// The gauge a phase finds is the previous phase's until the phase starts its
// own; only its own gauge gives counts and an estimate.
#include <chrono>
#include <string>

class TfrmPrincipal;

class SituacaoFase {
public:
    using Relogio = std::chrono::steady_clock;

    // The phase caption the model shows with its gauge; empty when no run shows one.
    static std::string FaseMostrada(const TfrmPrincipal& modelo);

    // The model's progress display at agora; fase empty when no run shows
    // one. True when a phase other than the one followed so far begins.
    bool Acompanhar(const std::string& fase, int feitas, int total, Relogio::time_point agora);
    // "Fase 6/9: 120 de 3000 (4%), faltam cerca de 1 min 30 s"; the phase alone before its own gauge.
    std::string Texto(Relogio::time_point agora) const;

private:
    std::string fase_;
    int feitas_ = 0;
    int total_ = 0;
    // The gauge as the phase found it.
    int totalHerdado_ = 0;
    int feitasHerdadas_ = 0;
    bool medidorProprio_ = false;
    Relogio::time_point inicio_;  // of the phase's own gauge
};
