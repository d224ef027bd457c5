#pragma once
// The console's view of a run in progress. On a terminal one status line,
// redrawn in place, in the words the window uses too (SituacaoFase).
// Elsewhere (a service, a pipe), where the run log's lines already mark each
// phase, the same text every few seconds of a long phase, nothing redrawn.
#include <chrono>
#include <iosfwd>
#include <string>

#include "frentes/laco/SituacaoFase.h"

class LinhaSituacao {
public:
    using Relogio = SituacaoFase::Relogio;

    LinhaSituacao(std::ostream& saida, bool terminal, std::string prefixo);

    // The window's progress display as the model has it; fase empty when
    // no run shows one.
    void Atualizar(const std::string& fase, int feitas, int total, Relogio::time_point agora);
    // Any other line is about to be written: a status line on the terminal
    // is cleared first, and drawn again at the next update.
    void Limpar();

private:
    void Escrever(const std::string& texto, Relogio::time_point agora);

    std::ostream& saida_;
    bool terminal_;
    std::string prefixo_;  // the journal priority, if any
    SituacaoFase situacao_;
    Relogio::time_point ultimaLinha_;  // when a line was last written
    bool desenhada_ = false;           // a status line stands on the terminal
};
