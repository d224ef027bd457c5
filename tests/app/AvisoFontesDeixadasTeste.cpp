// The end-of-run warning that names the sources left and set aside: grouped
// by kind in the order met, at most a screenful with a count of the rest,
// and where the whole list is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AvisoFontesDeixadas.h"
#include "commission/Fases.h"

namespace {

const char* const kRegistro = "/srv/telmora/Dados/telmoraComissao2.log";

// Each source has the same reason and is numbered "NF 1" to "NF n", so a test can find the last
// one named by its number alone.
std::vector<FonteDeixada> Separadas(std::size_t quantidade)
{
    std::vector<FonteDeixada> separadas;
    for (std::size_t i = 1; i <= quantidade; ++i)
        separadas.push_back({"NF " + std::to_string(i), "valor total da NF zero", kGrupoSeparadas});
    return separadas;
}

// Counts matches of inicio at the start of any line but the first; searching again from posicao +
// 1 moves past each match, so "Título\n  NF 1\n  NF 2" with "  NF " gives 2.
std::size_t Linhas(const std::string& texto, const std::string& inicio)
{
    std::size_t linhas = 0;
    for (std::size_t posicao = texto.find("\n" + inicio); posicao != std::string::npos;
         posicao = texto.find("\n" + inicio, posicao + 1))
        ++linhas;
    return linhas;
}

}  // namespace

TEST(AvisoFontesDeixadas, AgrupaPorTipoNaOrdemEDizOndeEstaALista)
{
    // NF 2 comes after the duplicata in the input but is listed under the first heading with NF 1:
    // a kind's group appears where that kind is first met. The count of 4 adds the 3 left to the 1
    // set aside.
    const std::vector<FonteDeixada> deixadas = {
        {"NF 1", "divisão por zero", kGrupoNotasVenda},
        {"Duplicata 1/1", "em uso por outro programa", kGrupoDuplicatas},
        {"NF 2", "arithmetic exception", kGrupoNotasVenda},
    };
    const std::vector<FonteDeixada> separadas = {{"NF 3", "comissão já paga", kGrupoSeparadas}};

    EXPECT_EQ(TextoFontesDeixadas(deixadas, separadas, kRegistro),
              "Algumas NFs de venda não tiveram a comissão calculada:\n"
              "  NF 1 (divisão por zero)\n"
              "  NF 2 (arithmetic exception)\n"
              "Algumas Duplicatas não tiveram a comissão calculada:\n"
              "  Duplicata 1/1 (em uso por outro programa)\n"
              "Algumas fontes ficaram fora do cálculo:\n"
              "  NF 3 (comissão já paga)\n"
              "A lista completa, com 4 fontes, está no log da rodada: /srv/telmora/Dados/telmoraComissao2.log");
}

TEST(AvisoFontesDeixadas, UmaTelaNoMaximoComAContagemDoResto)
{
    struct Caso {
        std::size_t fontes;
        std::size_t nomeadas;
        const char* resto;  // the line after the names; empty when every one is named
    };
    // The cases sit at the screen limit and just above it, and check the singular "fonte" against
    // the plural.
    const Caso casos[] = {
        {1, 1, ""},
        {kFontesNoAviso, kFontesNoAviso, ""},
        {kFontesNoAviso + 1, kFontesNoAviso, "E mais 1 fonte.\n"},
        {kFontesNoAviso + 250, kFontesNoAviso, "E mais 250 fontes.\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.fontes);
        // With no sources left, only the set-aside group's heading and names appear.
        const std::string texto = TextoFontesDeixadas({}, Separadas(caso.fontes), kRegistro);
        EXPECT_EQ(Linhas(texto, "  NF "), caso.nomeadas);
        // Joins the last named line, the rest line and the total, so they must be adjacent: with
        // kFontesNoAviso + 1 sources, "NF kFontesNoAviso" is followed by "E mais 1 fonte." and
        // then "com kFontesNoAviso + 1 fontes".
        EXPECT_NE(texto.find("  NF " + std::to_string(caso.nomeadas) + " (valor total da NF zero)\n" + caso.resto +
                             "A lista completa, com " + std::to_string(caso.fontes) +
                             (caso.fontes == 1 ? " fonte" : " fontes") + ", está no log da rodada: "),
                  std::string::npos)
            << texto;
    }
}
