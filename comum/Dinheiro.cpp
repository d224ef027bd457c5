/*
 * Implements Dinheiro's checked arithmetic: every conversion into the ten-thousandths count, and
 * every sum or difference, either fits in 64 bits or throws ErroAritmetico. Column values with
 * more than four decimals are rounded half to even by integer division of their magnitude. Long
 * doubles are rounded by nearbyint, which under the default rounding mode sends halves to even.
 */
#include "comum/Dinheiro.h"

#include "comum/Erros.h"

#include <cmath>
#include <cstdlib>

namespace {

const char* const kEstouro = "Estouro em operação com valor monetário.";
const char* const kOperacaoInvalida = "Operação de ponto flutuante inválida.";

// Rounds the magnitude m / 10^casas to a whole number, halves to the even neighbour.
std::uint64_t DividirPorPotenciaDe10(std::uint64_t m, long long casas)
{
    if (casas > 19)  // 10^20 exceeds twice any 64-bit magnitude: the quotient rounds to 0
        return 0;
    std::uint64_t divisor = 1;
    for (int i = 0; i < casas; ++i)
        divisor *= 10;
    const std::uint64_t quociente = m / divisor;
    const std::uint64_t resto = m % divisor;
    // Comparing the remainder with what is missing to the next multiple avoids halving the
    // divisor. For m 12345 and casas 2: quotient 123, remainder 45, missing 55, so the result
    // stays 123. With remainder 50 and quotient 123, which is odd, it goes to 124.
    const std::uint64_t falta = divisor - resto;
    const bool sobe = resto > falta || (resto == falta && quociente % 2 == 1);
    return sobe ? quociente + 1 : quociente;
}

std::int64_t MultiplicarPorPotenciaDe10(std::int64_t v, long long casas)
{
    // The loop stops once v is zero, so zero never overflows whatever the count.
    for (long long i = 0; i < casas && v != 0; ++i)
        if (__builtin_mul_overflow(v, 10, &v))
            throw ErroAritmetico(kEstouro);
    return v;
}

}  // namespace

Dinheiro Dinheiro::DeInteiro(std::int64_t inteiro)
{
    std::int64_t unidades;
    if (__builtin_mul_overflow(inteiro, kPorUnidade, &unidades))
        throw ErroAritmetico(kEstouro);
    return Dinheiro(unidades);
}

Dinheiro Dinheiro::DeExtended(long double valor)
{
    const long double escalado = std::nearbyint(valor * kPorUnidade);
    if (std::isnan(escalado))
        throw ErroAritmetico(kOperacaoInvalida);
    // Both bounds are powers of two, exact in long double; infinity fails them too.
    if (!(escalado >= -0x1p63L && escalado < 0x1p63L))
        throw ErroAritmetico(kEstouro);
    return Dinheiro(static_cast<std::int64_t>(escalado));
}

Dinheiro Dinheiro::DeNumeric(std::int64_t bruto, int escala)
{
    // Scale -2 gives -2 here, so the raw value is multiplied by 100. Scale -6 gives 2, so it is
    // divided by 100 with rounding.
    const long long casasAlem = -(escala + 4LL);  // decimals beyond the fourth
    if (casasAlem <= 0)
        return Dinheiro(MultiplicarPorPotenciaDe10(bruto, -casasAlem));
    // The magnitude is taken in unsigned arithmetic, so the int64 minimum negates without
    // overflow.
    const std::uint64_t magnitude = bruto < 0 ? 0 - static_cast<std::uint64_t>(bruto)
                                              : static_cast<std::uint64_t>(bruto);
    const auto arredondado = static_cast<std::int64_t>(DividirPorPotenciaDe10(magnitude, casasAlem));
    return Dinheiro(bruto < 0 ? -arredondado : arredondado);
}

Dinheiro operator+(Dinheiro a, Dinheiro b)
{
    std::int64_t soma;
    if (__builtin_add_overflow(a.v_, b.v_, &soma))
        throw ErroAritmetico(kEstouro);
    return Dinheiro(soma);
}

Dinheiro operator-(Dinheiro a, Dinheiro b)
{
    std::int64_t diferenca;
    if (__builtin_sub_overflow(a.v_, b.v_, &diferenca))
        throw ErroAritmetico(kEstouro);
    return Dinheiro(diferenca);
}

Dinheiro Dinheiro::operator-() const
{
    return Dinheiro() - *this;
}

std::string Dinheiro::Texto() const
{
    // -123400 gives magnitude 123400, integer part 12 and decimals "3400", so the text is
    // "-12.3400".
    const std::uint64_t magnitude = v_ < 0 ? 0 - static_cast<std::uint64_t>(v_) : static_cast<std::uint64_t>(v_);
    std::string decimais = std::to_string(magnitude % kPorUnidade);
    decimais.insert(0, 4 - decimais.size(), '0');
    return (v_ < 0 ? "-" : "") + std::to_string(magnitude / kPorUnidade) + "." + decimais;
}

long double Dividir(long double dividendo, long double divisor)
{
    if (divisor == 0)
        throw ErroAritmetico("Divisão por zero.");
    const long double quociente = dividendo / divisor;
    if (std::isnan(quociente))
        throw ErroAritmetico(kOperacaoInvalida);
    if (std::isinf(quociente))
        throw ErroAritmetico("Estouro de ponto flutuante.");
    return quociente;
}
