#pragma once
// Small text rules shared by the program: the letter case of names, which
// are ASCII (program, section and key names), the trim of blanks and
// control characters at both ends of a text, and the columns of a report.
#include <cstddef>
#include <string>

std::string Minusculas(std::string texto);      // A-Z only; every other byte unchanged
std::string Maiusculas(std::string texto);      // a-z only; every other byte unchanged
std::string Aparado(const std::string& texto);  // without bytes up to ' ' at either end
// Appends item to lista, after separador when lista has something already.
void AcrescentarItem(std::string& lista, const std::string& separador, const std::string& item);
// Padded with blanks to a width in characters: a UTF-8 continuation byte
// takes no column. A text as wide or wider stays as it is.
std::string AlinhadoAEsquerda(const std::string& texto, std::size_t largura);
std::string AlinhadoADireita(const std::string& texto, std::size_t largura);
std::size_t Colunas(const std::string& texto);
