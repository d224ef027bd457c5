#pragma once
// The pending invoices and receivables that no phase's selection takes: a
// total or value that is zero, negative or blank, a state the calculation
// leaves out, a receivable without its invoice, an invoice without its
// nature. They stay pending run after run, so every run names them with
// their reasons and a backlog never grows unseen. Settlements have none:
// phase 7 takes every pending one. Database errors propagate.
#include <vector>

#include "commission/ResumoRodada.h"

class SessaoBanco;

// In the order of their identifiers, invoices first; under kGrupoSeparadas.
std::vector<FonteDeixada> LerPendentesForaDasFases(SessaoBanco& sessao);
