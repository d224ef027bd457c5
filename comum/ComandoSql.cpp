/*
 * Converts between decimal literals and exact parameters. A literal becomes a scaled integer
 * carried by a "?" placeholder, and a statement's placeholders can be written back as literals, in
 * order.
 */
#include "comum/ComandoSql.h"

#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>

#include "comum/Erros.h"

ComandoSql ParametroDoLiteral(const std::string& literal)
{
    const bool negativo = !literal.empty() && literal.front() == '-';
    std::int64_t valor = 0;
    int escala = 0;
    bool ponto = false;
    bool digito = false;
    for (std::size_t i = negativo ? 1 : 0; i < literal.size(); ++i) {
        const char c = literal[i];
        if (c == '.' && !ponto) {
            ponto = true;
            continue;
        }
        // A non-digit throws here, and that includes a second point or a sign after the first
        // character. A running value above a tenth of the int64 maximum also throws.
        if (std::isdigit(static_cast<unsigned char>(c)) == 0 || valor > std::numeric_limits<std::int64_t>::max() / 10)
            throw ErroConversao("'" + literal + "' is not a valid decimal number");
        valor = valor * 10 + (c - '0');
        digito = true;
        if (ponto)
            --escala;
    }
    if (!digito)
        throw ErroConversao("'" + literal + "' is not a valid decimal number");
    // "-12.34" ends with valor 1234 and escala -2, so the parameter carries -1234 at scale -2.
    return Parametro({negativo ? -valor : valor, escala});
}

namespace {

std::string LiteralDoParametro(const ParametroSql& parametro)
{
    // Leading zeros ensure at least one digit before the point: valor 5 with escala -2 gives
    // "005", then "0.05".
    const auto casas = static_cast<std::size_t>(-parametro.escala);
    std::string digitos = std::to_string(std::llabs(parametro.valor));
    if (digitos.size() <= casas)
        digitos = std::string(casas + 1 - digitos.size(), '0') + digitos;
    const std::string sinal = parametro.valor < 0 ? "-" : "";
    if (casas == 0)
        return sinal + digitos;
    const std::size_t inteira = digitos.size() - casas;
    return sinal + digitos.substr(0, inteira) + "." + digitos.substr(inteira);
}

}  // namespace

std::string TextoComLiterais(const ComandoSql& comando)
{
    std::string texto;
    std::size_t proximo = 0;
    bool entreAspas = false;
    for (const char c : comando.Texto()) {
        // A doubled quote inside text flips the flag twice, so it leaves the quoted state
        // unchanged.
        if (c == '\'')
            entreAspas = !entreAspas;
        if (c == '?' && !entreAspas)
            texto += LiteralDoParametro(comando.Parametros().at(proximo++));
        else
            texto += c;
    }
    return texto;
}
