#pragma once
// A run's claim on its database, so that two monitors pointed at the same
// database (two installations, a workstation and a server) never run
// together: the parameter rows locked, without waiting, in a transaction of
// its own on the run's connection. The claim locks nothing the run writes
// until its closing statements, which update the parameter rows: it is given
// up before them. Errors other than a held claim propagate.
// The claim's transaction carries the installation it serves as a context
// variable, so the database's monitoring tables show a claim held, and by
// whom, to a look that takes no lock.
#include <cstdint>
#include <string>
#include <vector>

#include "db/firebird/Consulta.h"
#include "db/firebird/Transacao.h"

class BancoDados;

class ReivindicacaoBanco {
public:
    // instalacao: what the claim's holder is known by (its program's file name).
    ReivindicacaoBanco(BancoDados& banco, std::string instalacao);
    // Gives the claim up if it is still held.
    ~ReivindicacaoBanco();
    ReivindicacaoBanco(const ReivindicacaoBanco&) = delete;
    ReivindicacaoBanco& operator=(const ReivindicacaoBanco&) = delete;

    // False when another connection holds the claim.
    bool Tomar();
    void Liberar() noexcept;

private:
    Transacao transacao_{"IBT_Reivindicacao"};
    Consulta parametros_{"qryReivindicacao"};
    std::string instalacao_;
};

// A claim held by another connection, as the monitoring tables show it.
struct ReivindicacaoVista {
    std::string instalacao;  // as its holder named it
    std::string processo;    // the holder's program, as its client reported it
    std::int64_t pid = 0;
    std::string endereco;  // the holder's network address; empty on this machine's embedded engine
};

// Read without taking or waiting for any lock; throws ErroBanco.
std::vector<ReivindicacaoVista> ReivindicacoesAtivas(BancoDados& banco);
