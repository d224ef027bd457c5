/*
 * Turns any exception into the text the operator reads. An error that is not an ErroBanco keeps
 * its own what() text, and a database error that is also an ErroBancoExplicado gives its
 * explanation. Any other database error becomes a sentence that names its cause by type and points
 * to the run log.
 */
#include "app/TextoFalha.h"

#include "db/ErroBancoExplicado.h"
#include "db/firebird/ErroBanco.h"

namespace {

std::string Causa(TipoErroBanco tipo)
{
    switch (tipo) {
    case TipoErroBanco::Conexao:
        return "a conexão com o banco de dados não pôde ser aberta ou foi perdida";
    case TipoErroBanco::Ocupado:
        return "registros de que ela precisava estavam em uso por outro programa";
    case TipoErroBanco::Aritmetico:
        return "um valor não pôde ser calculado ou convertido";
    case TipoErroBanco::Outro:
        break;
    }
    // Outro, and any value the switch does not list, falls through to this general cause.
    return "o banco de dados recusou uma das suas operações";
}

}  // namespace

std::string TextoFalha(const std::exception& erro)
{
    const auto* banco = dynamic_cast<const ErroBanco*>(&erro);
    if (banco == nullptr)
        return erro.what();
    if (const auto* explicado = dynamic_cast<const ErroBancoExplicado*>(banco))
        return explicado->Explicacao();
    return "A operação no banco de dados falhou: " + Causa(banco->Tipo()) +
           ". O texto técnico do erro está no registro telmoraComissao2.log, na pasta Dados do servidor.";
}
