/*
 * Writes money, quantities, percentages, dates and document numbers as text. Money passes through
 * FormatarMascara with a fixed mask, and then decimals past a minimum are trimmed.
 */
#include "comum/Formato.h"

#include <cstdio>

#include "comum/DataHora.h"
#include "comum/Dinheiro.h"
#include "comum/Numericos.h"

namespace {

// Trailing zeros beyond the first minimo decimals go, and the comma with them
// when none is left.
std::string SemZerosFinais(std::string texto, std::size_t minimo)
{
    const std::size_t virgula = texto.find(',');
    if (virgula == std::string::npos)
        return texto;
    // "2,5000" with minimo 0 becomes "2,5". "1.000,0000" becomes "1.000", because the comma goes
    // once it is left last.
    while (texto.size() > virgula + 1 + minimo && texto.back() == '0')
        texto.pop_back();
    if (texto.back() == ',')
        texto.pop_back();
    return texto;
}

}  // namespace

std::string TextoMoeda(Dinheiro valor)
{
    return FormatarMascara(valor.Extended(), "###,##0.00");
}

std::string TextoPercentual(Dinheiro valor)
{
    return TextoMoeda(valor) + " %";
}

std::string TextoQuantidade(Dinheiro valor)
{
    return SemZerosFinais(FormatarMascara(valor.Extended(), "###,##0.0000"), 0);
}

std::string TextoUnitario(Dinheiro valor)
{
    // Four decimals are written, then zeros past the second are dropped: 12,5000 shows as 12,50.
    return SemZerosFinais(FormatarMascara(valor.Extended(), "###,##0.0000"), 2);
}

std::string TextoExato(long double valor)
{
    return SemZerosFinais(FormatarMascara(valor, "###,##0.00000000"), 2);
}

std::string TextoDocumento(std::int64_t numero)
{
    return std::to_string(numero);
}

std::string TextoData(const DataHora& data)
{
    char texto[16];
    // A two-digit day and month and a four-digit year fit within the 16-byte buffer.
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", data.Dia(), data.Mes(), data.Ano());
    return texto;
}

std::string ValorPlanilha(Dinheiro valor)
{
    return FormatarMascara(valor.Extended(), "##0.00");
}
