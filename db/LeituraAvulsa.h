#pragma once
// A look at the database that must neither wait for nor take a lock, nor
// write: a read-only, read-committed transaction of its own that never
// waits, and one query object on it. Both go with the object; what was read
// is only read, so ending the transaction either way changes nothing.
#include <string>

#include "db/firebird/Consulta.h"
#include "db/firebird/Transacao.h"

class BancoDados;

class LeituraAvulsa {
public:
    explicit LeituraAvulsa(BancoDados& banco);
    LeituraAvulsa(const LeituraAvulsa&) = delete;
    LeituraAvulsa& operator=(const LeituraAvulsa&) = delete;

    // Opens the selection and fetches all its rows; throws ErroBanco.
    Consulta& Abrir(const std::string& sql);

private:
    Transacao transacao_{"IBT_Leitura"};
    Consulta consulta_{"qryLeitura"};
};
