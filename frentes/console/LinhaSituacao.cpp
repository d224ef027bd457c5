/*
 * Decides when the progress text is written: on a terminal at each new phase and then at most
 * every quarter second, drawn over itself; elsewhere as a prefixed line every five seconds.
 */
#include "frentes/console/LinhaSituacao.h"

#include <ostream>

namespace {

using namespace std::chrono_literals;

constexpr auto kIntervaloTerminal = 250ms;  // fast enough to look live, few enough writes
constexpr auto kIntervaloLinhas = 5s;       // a journal line every few seconds of a long phase
const char* const kApagarLinha = "\r\033[K";

}  // namespace

LinhaSituacao::LinhaSituacao(std::ostream& saida, bool terminal, std::string prefixo)
    : saida_(saida), terminal_(terminal), prefixo_(std::move(prefixo))
{
}

void LinhaSituacao::Atualizar(const std::string& fase, int feitas, int total, Relogio::time_point agora)
{
    const bool novaFase = situacao_.Acompanhar(fase, feitas, total, agora);
    if (fase.empty()) {
        Limpar();
        return;
    }
    // Off a terminal, a phase starting at 0 s is first written at the first update at or after 5
    // s; Escrever moves ultimaLinha_ there, so the next line comes 5 s after that.
    if (novaFase)
        ultimaLinha_ = agora;
    if (terminal_) {
        if (novaFase || agora - ultimaLinha_ >= kIntervaloTerminal)
            Escrever(situacao_.Texto(agora), agora);
    } else if (agora - ultimaLinha_ >= kIntervaloLinhas) {
        Escrever(situacao_.Texto(agora), agora);
    }
}

void LinhaSituacao::Escrever(const std::string& texto, Relogio::time_point agora)
{
    ultimaLinha_ = agora;
    if (terminal_) {
        saida_ << kApagarLinha << texto << std::flush;
        desenhada_ = true;
    } else {
        saida_ << prefixo_ << texto << std::endl;
    }
}

void LinhaSituacao::Limpar()
{
    // Only a terminal sets desenhada_, so off a terminal this writes nothing.
    if (!desenhada_)
        return;
    saida_ << kApagarLinha << std::flush;
    desenhada_ = false;
}
