/*
 * Wraps each source's processing in a savepoint of the session's shared IBT_Gen transaction, so
 * that a failure caused by that source alone undoes only its writes and lists it under a warning
 * heading, while other failures stop the run. UnidadeFonte marks the savepoint when built,
 * releases it in Confirmar, and goes back to it when destroyed unconfirmed. Sources are committed
 * together once kDuracaoGrupo has passed since a group began, and callers commit whatever remains
 * with ConfirmarGrupo after their loop. ProcessarFonte runs one source through a unit, and
 * PercorrerPendentes applies it to every row of a query.
 */
#include "commission/FontePendente.h"

#include <chrono>

#include "commission/Progresso.h"
#include "comum/Erros.h"
#include "comum/Texto.h"
#include "db/SessaoBanco.h"
#include "db/firebird/ErroBanco.h"

namespace {

const char* const kMotivoOcupada = "em uso por outro programa";
const char* const kPontoFonte = "FONTE";

// "Divisão por zero." reads "divisão por zero" inside the warning's list;
// the client's lines ("...\n-Integer divide by zero...") read as one.
std::string Motivo(const std::exception& erro)
{
    std::string motivo;
    // Each newline becomes "; " and a dash that opens the next client line is dropped, so "a\n-b"
    // gives "a; b"; then trailing dots and spaces are trimmed and only the first character is
    // lowered.
    for (const char caractere : std::string(erro.what())) {
        if (caractere == '\n')
            motivo += "; ";
        else if (caractere != '-' || !motivo.ends_with("; "))
            motivo += caractere;
    }
    while (!motivo.empty() && (motivo.back() == '.' || motivo.back() == ' '))
        motivo.pop_back();
    return motivo.empty() ? motivo : Minusculas(motivo.substr(0, 1)) + motivo.substr(1);
}

// A source's own values or its rows held by another program leave that
// source alone; a lost connection or any other failure ends the run.
bool ErroDaFonte(const ErroBanco& erro)
{
    return erro.Tipo() == TipoErroBanco::Aritmetico || erro.Tipo() == TipoErroBanco::Ocupado;
}

}  // namespace

UnidadeFonte::UnidadeFonte(ContextoFase& contexto) : contexto_(contexto)
{
    // The row count is kept per source: handlers such as GravarAcerto add to it and Confirmar
    // reports it, so it starts at zero in each unit.
    contexto_.linhasDaFonte = 0;
    Transacao& transacao = contexto_.sessao.IBT_Gen;
    // The group's clock starts only when no transaction is open, that is, with the first source
    // after a commit; later sources of the same group keep that start.
    if (!transacao.Ativa())
        contexto_.inicioGrupo = std::chrono::steady_clock::now();
    transacao.MarcarPonto(kPontoFonte);
}

// When going back fails (a lost connection), the whole group is undone: the
// next run does its sources again, since their flags went too.
UnidadeFonte::~UnidadeFonte()
{
    Transacao& transacao = contexto_.sessao.IBT_Gen;
    if (confirmada_)
        return;
    try {
        transacao.VoltarAoPonto(kPontoFonte);
    } catch (const ErroBanco&) {
        transacao.Desfazer();
    }
}

void UnidadeFonte::Confirmar(int fontes)
{
    contexto_.sessao.IBT_Gen.LiberarPonto(kPontoFonte);
    confirmada_ = true;
    contexto_.progresso.ContarFonte(contexto_.linhasDaFonte);
    // When one unit covers several sources, the first gets the rows and the others count with
    // none; with fontes of 1 the loop does nothing.
    for (int fonte = 1; fonte < fontes; ++fonte)
        contexto_.progresso.ContarFonte(0);
    // Commits only once kDuracaoGrupo has passed since the group's first source, so all the
    // sources in between are committed together.
    if (std::chrono::steady_clock::now() - contexto_.inicioGrupo >= kDuracaoGrupo)
        ConfirmarGrupo(contexto_);
}

void ConfirmarGrupo(ContextoFase& contexto)
{
    contexto.sessao.IBT_Gen.ConfirmarPorComando();
}

std::optional<std::string> MotivoParaDeixar(const std::exception& erro)
{
    // Arithmetic and conversion errors raised by the program's own code are also blamed on the
    // source, and each is reported with its cleaned message.
    if (dynamic_cast<const ErroAritmetico*>(&erro) || dynamic_cast<const ErroConversao*>(&erro))
        return Motivo(erro);
    const auto* erroBanco = dynamic_cast<const ErroBanco*>(&erro);
    if (!erroBanco || !ErroDaFonte(*erroBanco))
        return std::nullopt;
    // A busy row gets a fixed reason instead of the server's text.
    return erroBanco->Tipo() == TipoErroBanco::Ocupado ? kMotivoOcupada : Motivo(erro);
}

bool ProcessarFonte(ContextoFase& contexto, std::vector<FonteDeixada>& deixadas, const std::string& grupo,
                    const std::function<std::string()>& fonte, const std::function<void()>& tratar)
{
    try {
        // The unit lives inside the try, so on an exception its destructor goes back to the
        // savepoint before the catch runs, and the source is listed or the error rethrown with its
        // writes already undone.
        UnidadeFonte unidade(contexto);
        tratar();
        unidade.Confirmar();
        return true;
    } catch (const std::exception& erro) {
        const std::optional<std::string> motivo = MotivoParaDeixar(erro);
        if (!motivo)
            throw;
        // fonte is called only here, so a label is built only for a source that is left out.
        deixadas.push_back({fonte(), *motivo, grupo});
    }
    return false;
}

ResultadoFontes PercorrerPendentes(ContextoFase& contexto, Consulta& pendentes, const std::string& sql,
                                   const std::string& grupo, const std::function<std::string()>& fonte,
                                   const std::function<bool()>& tratar)
{
    ResultadoFontes resultado;
    pendentes.Percorrer(sql);
    resultado.encontrou = pendentes.QuantidadeRegistros() > 0;
    if (resultado.encontrou)
        contexto.progresso.IniciarGauge(pendentes.QuantidadeRegistros(), 0);
    while (!pendentes.Fim()) {
        contexto.progresso.ProcessarMensagens();
        InterromperSePedido(contexto.progresso);
        contexto.progresso.AvancarGauge();
        ProcessarFonte(contexto, resultado.deixadas, grupo, fonte, [&] {
            // A true result means the commission was already paid: the source is set apart, yet
            // the unit still confirms whatever tratar wrote.
            if (!tratar())
                return;
            resultado.comissaoJaPaga = true;
            contexto.progresso.SepararFonte(fonte(), "comissão já paga");
        });
        pendentes.Proximo();
    }
    // Commits the sources handled since the last timed group commit.
    ConfirmarGrupo(contexto);
    return resultado;
}

bool ComissaoJaPaga(SessaoBanco& sessao, const ComandoSql& sqlContagem)
{
    sessao.IBQ_Pesquisa.Abrir(sqlContagem);
    // The count query must return a column named qtde.
    return sessao.IBQ_Pesquisa.Campo("qtde").Inteiro() > 0;
}

const char* const kGrupoNotasVenda = "Algumas NFs de venda não tiveram a comissão calculada:";
const char* const kGrupoDuplicatas = "Algumas Duplicatas não tiveram a comissão calculada:";
const char* const kGrupoAcertos = "Alguns Acertos de Comissão não tiveram a comissão calculada:";
const char* const kGrupoEstornos = "Algumas NFs não tiveram a comissão antecipada estornada:";
const char* const kGrupoCanhotos = "Algumas comissões de NFs sem canhoto não tiveram o acerto gravado:";
const char* const kGrupoSeparadas = "Algumas fontes ficaram fora do cálculo:";
