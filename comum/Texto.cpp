/*
 * Byte-level text helpers: ASCII case changes, trimming of bytes up to the space, and column
 * counting and padding that treat a UTF-8 sequence as one column.
 */
#include "comum/Texto.h"

std::string Minusculas(std::string texto)
{
    for (char& c : texto)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return texto;
}

std::string Maiusculas(std::string texto)
{
    for (char& c : texto)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return texto;
}

std::string Aparado(const std::string& texto)
{
    // Every byte from 0 through 32 counts as blank, so tabs, line breaks and other control bytes
    // are trimmed. The bytes of UTF-8 sequences are above 127, so they stay.
    const auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t inicio = 0;
    std::size_t fim = texto.size();
    while (inicio < fim && branco(texto[inicio]))
        ++inicio;
    while (fim > inicio && branco(texto[fim - 1]))
        --fim;
    return texto.substr(inicio, fim - inicio);
}

std::size_t Colunas(const std::string& texto)
{
    std::size_t colunas = 0;
    for (const char c : texto)
        colunas += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    return colunas;
}

std::string AlinhadoAEsquerda(const std::string& texto, std::size_t largura)
{
    const std::size_t colunas = Colunas(texto);
    return colunas >= largura ? texto : texto + std::string(largura - colunas, ' ');
}

std::string AlinhadoADireita(const std::string& texto, std::size_t largura)
{
    const std::size_t colunas = Colunas(texto);
    return colunas >= largura ? texto : std::string(largura - colunas, ' ') + texto;
}

void AcrescentarItem(std::string& lista, const std::string& separador, const std::string& item)
{
    if (!lista.empty())
        lista += separador;
    lista += item;
}
