/*
 * Accumulates each phase's result into the run's totals, keeping the sources left and those set
 * aside free of repeats.
 */
#include "commission/ResultadoRodada.h"

#include <algorithm>

std::vector<FonteDeixada> ResultadoRodada::Somar(const ResultadoFase1& fase1)
{
    notasDeixadasFase1_.insert(fase1.notasDeixadas.begin(), fase1.notasDeixadas.end());
    // Phase 1's invoices go into a set, so an invoice left twice is kept once.
    return Somar(fase1.deixadas);
}

std::vector<FonteDeixada> ResultadoRodada::Somar(TipoFonte tipo, const ResultadoFontes& fontes)
{
    encontrou_ = encontrou_ || fontes.encontrou;
    if (fontes.comissaoJaPaga)
        jaPagas_.insert(tipo);
    return Somar(fontes.deixadas);
}

std::vector<FonteDeixada> ResultadoRodada::Somar(const std::vector<FonteDeixada>& deixadas)
{
    std::vector<FonteDeixada> novas;
    for (const FonteDeixada& deixada : deixadas)
        if (std::find(deixadas_.begin(), deixadas_.end(), deixada) == deixadas_.end()) {
            deixadas_.push_back(deixada);
            novas.push_back(deixada);
        }
    return novas;
}

bool ResultadoRodada::Separar(const std::string& fonte, const std::string& motivo)
{
    const FonteDeixada separada{fonte, motivo, kGrupoSeparadas};
    if (std::find(separadas_.begin(), separadas_.end(), separada) != separadas_.end())
        return false;
    separadas_.push_back(separada);
    return true;
}
