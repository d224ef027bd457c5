// Every way a figure is written for a person, on the values where a
// formatter goes wrong: grouping at the thousands, the sign of a value that
// is zero once written, halves, and the decimals a value carries.
#include "comum/DataHora.h"
#include "comum/Dinheiro.h"
#include "comum/Formato.h"
#include "tests/fixtures/Casos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// Takes the amount in ten-thousandths, as the cases bear out: D(9'999'900) is 999,99, and D(8'050)
// is 0,805, which rounds up to 0,81.
Dinheiro D(std::int64_t dezMilesimos)
{
    return Dinheiro::DeUnidades(dezMilesimos);
}

// One case: a name for the report, a deferred call that builds the text, and the exact text
// expected.
struct CasoFormato {
    const char* nome;
    // A function rather than a string, so the formatter runs inside the test itself, where a throw
    // or mismatch is reported against this case.
    std::function<std::string()> formatar;
    const char* esperado;
};

// Lets gtest print a parameter by its name instead of dumping the struct's bytes.
void PrintTo(const CasoFormato& c, std::ostream* os)
{
    *os << c.nome;
}

class Formato : public ::testing::TestWithParam<CasoFormato> {};

// The whole text is compared, so a missing space before the percent sign or a missing grouping dot
// fails the case.
TEST_P(Formato, EscreveComoOFinanceiroLe)
{
    EXPECT_EQ(GetParam().formatar(), GetParam().esperado);
}

// More traces: D(-40) is -0,004, which rounds to zero and is written without a minus.
// TextoUnitario keeps two places for 12,5 but shows 1234,567 with three, dropping only the
// trailing zero. TextoExato keeps up to eight places. ValorPlanilha writes -1234,5 with two places
// and no grouping.
INSTANTIATE_TEST_SUITE_P(
    Formato, Formato,
    ::testing::Values(CasoFormato{"moeda_agrupada", [] { return TextoMoeda(D(12'345'678'900)); }, "1.234.567,89"},
                      CasoFormato{"moeda_abaixo_de_mil", [] { return TextoMoeda(D(9'999'900)); }, "999,99"},
                      CasoFormato{"moeda_meio_centavo_sobe", [] { return TextoMoeda(D(8'050)); }, "0,81"},
                      CasoFormato{"moeda_negativa", [] { return TextoMoeda(D(-114'928'700)); }, "-11.492,87"},
                      CasoFormato{"moeda_negativa_que_vira_zero", [] { return TextoMoeda(D(-40)); }, "0,00"},
                      CasoFormato{"percentual", [] { return TextoPercentual(D(125'000)); }, "12,50 %"},
                      CasoFormato{"percentual_de_quatro_casas", [] { return TextoPercentual(D(19'111)); }, "1,91 %"},
                      CasoFormato{"quantidade_inteira", [] { return TextoQuantidade(D(10'000'000)); }, "1.000"},
                      CasoFormato{"quantidade_fracionada", [] { return TextoQuantidade(D(25'000)); }, "2,5"},
                      CasoFormato{"quantidade_de_quatro_casas", [] { return TextoQuantidade(D(1'234)); }, "0,1234"},
                      CasoFormato{"unitario_de_duas_casas", [] { return TextoUnitario(D(125'000)); }, "12,50"},
                      CasoFormato{"unitario_de_quatro_casas", [] { return TextoUnitario(D(123'456)); }, "12,3456"},
                      CasoFormato{"unitario_agrupado", [] { return TextoUnitario(D(12'345'670)); }, "1.234,567"},
                      CasoFormato{"exato_com_as_casas_que_tem", [] { return TextoExato(1.911111111111L); },
                                  "1,91111111"},
                      CasoFormato{"exato_redondo_fica_com_duas", [] { return TextoExato(11492.87L); }, "11.492,87"},
                      CasoFormato{"exato_inteiro", [] { return TextoExato(900.0L); }, "900,00"},
                      CasoFormato{"exato_fator", [] { return TextoExato(0.25L); }, "0,25"},
                      CasoFormato{"documento_sem_pontos", [] { return TextoDocumento(4'000'001); }, "4000001"},
                      CasoFormato{"data", [] { return TextoData(DataHora::De(2013, 3, 5, 14, 30)); }, "05/03/2013"},
                      CasoFormato{"planilha_sem_agrupar", [] { return ValorPlanilha(D(-12'345'000)); }, "-1234,50"}),
    NomeDoCaso());

}  // namespace
