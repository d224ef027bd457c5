/*
 * Binds the read-only, never-waiting transaction and its one query to the database; every Abrir
 * returns that same query object.
 */
#include "db/LeituraAvulsa.h"

LeituraAvulsa::LeituraAvulsa(BancoDados& banco)
{
    transacao_.DefinirBanco(&banco);
    transacao_.Parametros = {"read", "read_committed", "rec_version", "nowait"};
    consulta_.DefinirBanco(&banco);
    consulta_.DefinirTransacao(&transacao_);
}

Consulta& LeituraAvulsa::Abrir(const std::string& sql)
{
    consulta_.Abrir(sql);
    return consulta_;
}
