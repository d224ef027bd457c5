/*
 * Builds the end-of-run warning: the left and set-aside sources are joined into one list, only the
 * first kFontesNoAviso are printed, each under its group, and then come a count of the rest and
 * the total with the log's name.
 */
#include "app/AvisoFontesDeixadas.h"

#include <algorithm>

namespace {

std::string Fontes(std::size_t quantidade)
{
    return std::to_string(quantidade) + (quantidade == 1 ? " fonte" : " fontes");
}

}  // namespace

std::string TextoFontesDeixadas(const std::vector<FonteDeixada>& deixadas, const std::vector<FonteDeixada>& separadas,
                                const std::string& registro)
{
    std::vector<FonteDeixada> todas = deixadas;
    todas.insert(todas.end(), separadas.begin(), separadas.end());
    const std::size_t mostradas = std::min(todas.size(), kFontesNoAviso);
    std::vector<std::string> grupos;
    // Groups come only from the shown sources, in the order each first appears, so a group whose
    // sources all fall past the cut is not printed; with 25 sources, 20 are printed, followed by
    // "E mais 5 fontes.".
    for (std::size_t i = 0; i < mostradas; ++i)
        if (std::find(grupos.begin(), grupos.end(), todas[i].grupo) == grupos.end())
            grupos.push_back(todas[i].grupo);
    std::string texto;
    for (const std::string& grupo : grupos) {
        texto += grupo + "\n";
        for (std::size_t i = 0; i < mostradas; ++i)
            if (todas[i].grupo == grupo)
                texto += "  " + todas[i].fonte + " (" + todas[i].motivo + ")\n";
    }
    if (todas.size() > mostradas)
        texto += "E mais " + Fontes(todas.size() - mostradas) + ".\n";
    return texto + "A lista completa, com " + Fontes(todas.size()) + ", está no log da rodada: " + registro;
}
