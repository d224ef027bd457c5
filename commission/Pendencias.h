#pragma once
// What the phases would take if a run started now, counted per kind with
// the phases' own selections, without taking or waiting for any lock.
class BancoDados;

struct Pendencias {
    long long notas = 0;       // invoices pending commission (phase 5)
    long long duplicatas = 0;  // receivables (phase 6)
    long long acertos = 0;     // settlements (phase 7)
    long long bloqueadas = 0;  // commission blocked for an unreturned receipt, not yet reversed (phase 3)
    long long estornos = 0;    // invoices whose advanced commission is to be taken back (phase 9)
};

// Throws ErroBanco.
Pendencias ContarPendencias(BancoDados& banco);
