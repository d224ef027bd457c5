/*
 * Lists the pending invoices and receivables that fall outside the selections of phases 5 and 6,
 * each with a text saying why. Each kind is read with a query that selects the complement of its
 * phase's condition. Each row is then checked field by field on the same terms to build its
 * reason, joined with "; ". Invoices are read before receivables, and every entry goes under
 * kGrupoSeparadas.
 */
#include "commission/PendentesForaDasFases.h"

#include <string>

#include "commission/Fases.h"
#include "comum/Formato.h"
#include "comum/Texto.h"
#include "db/SessaoBanco.h"

namespace {

// The complements of the selections of phase 5 (invoices) and phase 6
// (receivables) among the pending rows; a NULL fails each selection's
// comparison, so it is read as a value that fails it too.
const char* const kNotasForaDasFases =
    " select mc.nr_nota_fiscal, mc.vl_total_nf, mc.id_st_nf, tno.id_nat_operacao from mov_nf_comercio mc left join"
    " tab_nat_operacao tno on (tno.id_nat_operacao = mc.id_nat_operacao) where mc.st_calc_comissao = 'S' and not"
    " (coalesce(mc.vl_total_nf, 0) > 0 and coalesce(mc.id_st_nf, 0) in (3,5) and tno.id_nat_operacao is not null)"
    " order by mc.id_nf_comercio";

// A receivable whose invoice row is missing comes back with id_nota NULL while id_nf_comercio
// stays set. That is how MotivoDuplicata tells a missing link from a link to nothing.
const char* const kDuplicatasForaDasFases =
    " select mf.no_documento, mf.vl_documento, mf.id_nf_comercio, mc.id_nf_comercio as id_nota, mc.nr_nota_fiscal,"
    " mc.id_st_nf from mov_financeiro mf left join mov_nf_comercio mc on (mc.id_nf_comercio = mf.id_nf_comercio)"
    " where mf.st_calc_comissao = 'S' and not (coalesce(mf.vl_documento, 0) > 0 and mc.id_nf_comercio is not null"
    " and coalesce(mc.id_st_nf, 0) in (3,5)) order by mf.id_financeiro";

// An empty reason is dropped, so a passing check adds no separator.
void Juntar(std::string& motivos, const std::string& motivo)
{
    if (!motivo.empty())
        AcrescentarItem(motivos, "; ", motivo);
}

// Only a value above zero lets the source into its phase.
std::string MotivoValor(const Valor& valor, const std::string& nome)
{
    if (valor.Nulo())
        return nome + " em branco";
    const Dinheiro quantia = valor.ComoDinheiro();
    if (quantia.Zero())
        return nome + " zero";
    // A value above zero gives an empty text, so the caller adds nothing for it.
    return quantia < Dinheiro() ? nome + " negativo (" + TextoMoeda(quantia) + ")" : std::string();
}

// Only states 3 and 5 are calculated.
std::string MotivoSituacao(const Valor& situacao, const std::string& nota)
{
    if (situacao.Nulo())
        return nota + " sem situação";
    // Any other code, such as 2, gives a reason that quotes the code.
    const std::int64_t codigo = situacao.Inteiro();
    return codigo == 3 || codigo == 5 ? std::string()
                                      : nota + " na situação " + std::to_string(codigo) + ", que não entra no cálculo";
}

std::string MotivoNota(const Consulta& nota)
{
    std::string motivos;
    Juntar(motivos, MotivoValor(nota.Campo("vl_total_nf"), "valor total da NF"));
    Juntar(motivos, MotivoSituacao(nota.Campo("id_st_nf"), "NF"));
    // The left join leaves id_nat_operacao NULL when the invoice's nature has no row in
    // tab_nat_operacao.
    if (nota.Campo("id_nat_operacao").Nulo())
        Juntar(motivos, "natureza de operação não encontrada");
    return motivos;
}

std::string MotivoDuplicata(const Consulta& duplicata)
{
    std::string motivos;
    Juntar(motivos, MotivoValor(duplicata.Campo("vl_documento"), "valor da duplicata"));
    // The three cases exclude each other: without a link or a found invoice there is no state to
    // read, so only one of these reasons is given.
    if (duplicata.Campo("id_nf_comercio").Nulo())
        Juntar(motivos, "duplicata sem NF");
    else if (duplicata.Campo("id_nota").Nulo())
        Juntar(motivos, "NF da duplicata não encontrada");
    else
        Juntar(motivos, MotivoSituacao(duplicata.Campo("id_st_nf"), "NF " + duplicata.Campo("nr_nota_fiscal").Texto()));
    return motivos;
}

// Opens sql and, for each row, adds tipo followed by the row's numero column as the source, with
// motivo's text as the reason, in the query's order.
void Ler(SessaoBanco& sessao, const char* sql, const std::string& tipo, const char* numero,
         std::string (*motivo)(const Consulta&), std::vector<FonteDeixada>& fontes)
{
    Consulta pendentes("qryPendentesForaDasFases", sessao.Banco());
    pendentes.Abrir(sql);
    for (; !pendentes.Fim(); pendentes.Proximo())
        fontes.push_back({tipo + " " + pendentes.Campo(numero).Texto(), motivo(pendentes), kGrupoSeparadas});
}

}  // namespace

std::vector<FonteDeixada> LerPendentesForaDasFases(SessaoBanco& sessao)
{
    std::vector<FonteDeixada> fontes;
    Ler(sessao, kNotasForaDasFases, "NF", "nr_nota_fiscal", MotivoNota, fontes);
    Ler(sessao, kDuplicatasForaDasFases, "Duplicata", "no_documento", MotivoDuplicata, fontes);
    return fontes;
}
