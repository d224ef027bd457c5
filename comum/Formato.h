#pragma once
// How a figure is written for a person, the same in every report, window and
// spreadsheet: Brazilian separators whatever the machine's locale, a minus
// sign only where the value is not zero once written.
#include <cstdint>
#include <string>

class DataHora;
class Dinheiro;

std::string TextoMoeda(Dinheiro valor);           // 1.234,56: two decimals, halves away from zero
std::string TextoPercentual(Dinheiro valor);      // 12,50 %
std::string TextoQuantidade(Dinheiro valor);      // 1.000 or 2,5: the decimals it carries, none when whole
std::string TextoUnitario(Dinheiro valor);        // 12,50 or 0,3456: at least two decimals, up to four
std::string TextoExato(long double valor);        // 1,91111111 or 900,00: at least two decimals, up to eight
std::string TextoDocumento(std::int64_t numero);  // 4000001: a number the suite shows without grouping
std::string TextoData(const DataHora& data);      // 20/03/2013
std::string ValorPlanilha(Dinheiro valor);        // 1234,56: two decimals, no grouping, for a spreadsheet cell
