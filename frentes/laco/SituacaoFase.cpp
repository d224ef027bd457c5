/*
 * Follows the model's progress gauge one phase at a time and puts it into words: Acompanhar
 * records each reading and decides when the phase owns its gauge, and Texto turns the latest
 * reading into counts, percent and an estimate of the time left.
 */
#include "frentes/laco/SituacaoFase.h"

#include <spdlog/fmt/fmt.h>

#include "app/UnPrincipal.h"

namespace {

std::string Duracao(std::chrono::seconds segundos)
{
    const auto minutos = std::chrono::duration_cast<std::chrono::minutes>(segundos);
    if (minutos.count() == 0)
        return fmt::format("{} s", segundos.count());
    // 90 s gives "1 min 30 s"; under a minute, seconds alone.
    return fmt::format("{} min {} s", minutos.count(), (segundos - minutos).count());
}

}  // namespace

std::string SituacaoFase::FaseMostrada(const TfrmPrincipal& modelo)
{
    const bool emRodada = modelo.lblAguarde.Visible && modelo.Gauge1.Visible;
    return emRodada ? modelo.lblAguarde.Caption : std::string();
}

bool SituacaoFase::Acompanhar(const std::string& fase, int feitas, int total, Relogio::time_point agora)
{
    const bool novaFase = fase != fase_;
    fase_ = fase;
    feitas_ = feitas;
    total_ = total;
    if (novaFase) {
        totalHerdado_ = total;
        feitasHerdadas_ = feitas;
        medidorProprio_ = false;
        inicio_ = agora;
    }
    // The gauge becomes the phase's own once its total changes or its count drops below the
    // inherited one, e.g. inherited 3000 of 3000, then 0 of 500; the clock restarts there.
    if (!medidorProprio_ && (total != totalHerdado_ || feitas < feitasHerdadas_)) {
        medidorProprio_ = true;
        inicio_ = agora;
    }
    return novaFase && !fase.empty();
}

std::string SituacaoFase::Texto(Relogio::time_point agora) const
{
    if (!medidorProprio_ || total_ <= 0)
        return fase_;
    // Multiplied in 64 bits so large counts cannot overflow an int.
    const int percentual = static_cast<int>(100LL * feitas_ / total_);
    std::string texto = fmt::format("{}: {} de {} ({}%)", fase_, feitas_, total_, percentual);
    if (feitas_ > 0 && feitas_ < total_) {
        const auto decorrido = agora - inicio_;
        // Elapsed time is scaled by sources left per source done: 40 s for 120 of 3000 gives 40 ×
        // 2880 / 120 = 960 s.
        const auto restante = std::chrono::duration_cast<std::chrono::seconds>(decorrido * (total_ - feitas_) /
                                                                               feitas_);
        texto += ", faltam cerca de " + Duracao(restante);
    }
    return texto;
}
