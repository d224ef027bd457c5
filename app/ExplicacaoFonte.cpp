/*
 * Explains how the commission of one source (an invoice, a receivable or a settlement) stands and
 * how the phases compute it. Explicar looks the request up as one or more targets. For each
 * target, ExplicarAlvo first reads the invoice, its items and installments, and the stored
 * commission rows with their settlements. Then, inside a SimulacaoBanco scope, it marks only that
 * source pending and runs its phases, with Anotacao recording each step and ProgressoCalado each
 * reason for setting aside, and reads the rows and percentages they produced. What is read before
 * the scope is the stored state; what is read inside it is the computed one.
 */
#include "app/ExplicacaoFonte.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "commission/AcertoCanhoto.h"
#include "commission/AdiantamentoEstornado.h"
#include "commission/ContextoFase.h"
#include "commission/Fases.h"
#include "commission/ObservadorCalculo.h"
#include "commission/Progresso.h"
#include "commission/RateioComissao.h"
#include "comum/ComandoSql.h"
#include "comum/Literais.h"
#include "comum/Texto.h"
#include "db/SessaoBanco.h"

namespace {

// The steps the phases tell: those before the first row are the invoice's own.
class Anotacao : public ObservadorCalculo {
public:
    // A row opens here; the Passo and Fator calls that follow are filed under it until the next
    // row opens.
    void Linha(const char* tipoRegistro, int slot, std::int64_t idVendedor) override
    {
        linhas.push_back({tipoRegistro, slot, idVendedor, {}, ""});
    }
    void Passo(const char* nome, const char* origem, long double exato, Dinheiro valor) override
    {
        // Keeps the exact figure beside the rounded one; a Fator keeps its value as the exact
        // figure, with no money value and the last field set to true to tell it apart.
        Destino().push_back({nome, origem, exato, valor, false});
    }
    void Fator(const char* nome, const char* origem, double valor) override
    {
        Destino().push_back({nome, origem, valor, {}, true});
    }
    void SemComissao(int slot, std::int64_t idVendedor, const char* motivo) override
    {
        // A seller slot without commission also counts as a row, with no record type and with the
        // reason, so later steps attach to it too.
        linhas.push_back({"", slot, idVendedor, {}, motivo});
    }
    void ItemRateio(const LinhaRateio& linha) override
    {
        itens.push_back({linha.idItem, linha.idProduto, linha.base, linha.percentuais, linha.comissoes});
    }

    std::vector<PassoExplicado> passosDaNota;
    std::vector<LinhaExplicada> linhas;
    std::vector<ItemExplicado> itens;

private:
    // Steps go to the invoice only until the first row, so the order in which a phase calls the
    // observer decides where each step is shown.
    std::vector<PassoExplicado>& Destino() { return linhas.empty() ? passosDaNota : linhas.back().passos; }
};

// The phases run for one source and nobody watches them: only what they set
// aside is kept.
class ProgressoCalado : public Progresso {
public:
    void MostrarFase(int) override {}
    void IniciarGauge(int, int) override {}
    void AvancarGauge() override {}
    void ProcessarMensagens() override {}
    void Mensagem(const std::string&, const std::string&, Icone) override {}
    void ContarFonte(int) override {}
    // Only the reason is kept; the name it comes with is dropped.
    void SepararFonte(const std::string&, const std::string& motivo) override { separadas.push_back(motivo); }
    // Never asks to stop, so the phases always run to their end.
    bool ParadaPedida() const override { return false; }

    std::vector<std::string> separadas;
};

// A source as the request found it, and the statements that make it the only
// pending one of its kind.
struct Alvo {
    std::string fonte;
    std::int64_t id = 0;
    std::int64_t idNota = 0;  // the invoice, for a receivable too
    bool pendente = false;
    // Starts empty; each lookup sets it to a " where" clause that is appended straight after a
    // table name, as in the update in ExplicarAlvo.
    ComandoSql linhas{""};  // the condition that selects its commission rows
    std::string acerto;     // a settlement's kind and description
};

// Any number of invoices may share the number: each one matching it, compared as text, becomes a
// target in id order, and no match gives an empty list.
std::vector<Alvo> AlvosDaNota(SessaoBanco& sessao, const std::string& numero)
{
    std::vector<Alvo> alvos;
    Consulta notas("qryExplicaNota", sessao.Banco());
    sessao.AbrirConsulta(notas,
                         " select id_nf_comercio, nr_nota_fiscal, st_calc_comissao from mov_nf_comercio where"
                         " nr_nota_fiscal = " +
                             LiteralTexto(numero) + " order by id_nf_comercio");
    for (; !notas.Fim(); notas.Proximo()) {
        Alvo alvo;
        // For an invoice the source and the invoice are the same row, so id and idNota are equal.
        alvo.id = alvo.idNota = notas.Campo("id_nf_comercio").Inteiro();
        alvo.fonte = "NF " + notas.Campo("nr_nota_fiscal").Texto();
        alvo.pendente = notas.Campo("st_calc_comissao").Texto() == "S";
        alvo.linhas = " where tp_registro = 1 and id_nf_comercio = " + ParametroInteiro(alvo.id);
        alvos.push_back(std::move(alvo));
    }
    return alvos;
}

std::vector<Alvo> AlvosDaDuplicata(SessaoBanco& sessao, const std::string& numero)
{
    std::vector<Alvo> alvos;
    Consulta duplicata("qryExplicaDuplicata", sessao.Banco());
    // The number is an id_financeiro, not the document number shown as the source; std::stoll
    // throws std::invalid_argument on text that is not a number, an empty one included.
    sessao.AbrirConsulta(duplicata,
                         " select id_financeiro, id_nf_comercio, no_documento, st_calc_comissao from"
                         " mov_financeiro where id_financeiro = " +
                             ParametroInteiro(std::stoll(numero)));
    if (duplicata.QuantidadeRegistros() > 0) {
        Alvo alvo;
        alvo.id = duplicata.Campo("id_financeiro").Inteiro();
        // idNota comes from the receivable, so its invoice is read and is spared when IsolarFonte
        // turns the other invoices off.
        alvo.idNota = duplicata.Campo("id_nf_comercio").Inteiro();
        alvo.fonte = "Duplicata " + duplicata.Campo("no_documento").Texto();
        alvo.pendente = duplicata.Campo("st_calc_comissao").Texto() == "S";
        alvo.linhas = " where tp_registro = 2 and id_financeiro = " + ParametroInteiro(alvo.id);
        alvos.push_back(std::move(alvo));
    }
    return alvos;
}

std::vector<Alvo> AlvosDoAcerto(SessaoBanco& sessao, const std::string& numero)
{
    std::vector<Alvo> alvos;
    Consulta acerto("qryExplicaAcerto", sessao.Banco());
    sessao.AbrirConsulta(acerto,
                         " select id_acerto_comissao, st_calc_comissao, tp_acerto, ds_acerto from"
                         " mov_acerto_comissao where id_acerto_comissao = " +
                             ParametroInteiro(std::stoll(numero)));
    if (acerto.QuantidadeRegistros() > 0) {
        Alvo alvo;
        // idNota stays 0, so no invoice, items or claw-backs are read for a settlement; tp_acerto
        // "A" reads as credit and any other value as debit.
        alvo.id = acerto.Campo("id_acerto_comissao").Inteiro();
        alvo.fonte = "Acerto " + std::to_string(alvo.id);
        alvo.pendente = acerto.Campo("st_calc_comissao").Texto() == "S";
        alvo.linhas = " where tp_registro = 3 and id_acerto_comissao = " + ParametroInteiro(alvo.id);
        alvo.acerto = std::string(acerto.Campo("tp_acerto").Texto() == "A" ? "acerto a crédito" : "acerto a débito") +
                      ", com a descrição \"" + acerto.Campo("ds_acerto").Texto() + "\"";
        alvos.push_back(std::move(alvo));
    }
    return alvos;
}

std::vector<Alvo> Alvos(SessaoBanco& sessao, const PedidoExplicacao& pedido)
{
    switch (pedido.tipo) {
    case PedidoExplicacao::Tipo::Nota:
        return AlvosDaNota(sessao, pedido.numero);
    case PedidoExplicacao::Tipo::Duplicata:
        return AlvosDaDuplicata(sessao, pedido.numero);
    case PedidoExplicacao::Tipo::Acerto:
        return AlvosDoAcerto(sessao, pedido.numero);
    }
    return {};
}

// Ends with the equals sign so the id can be appended; the two subqueries sum the items and the
// installments so LerNotaDaFonte can compare them with the invoice's own totals.
const char* const kNotaDaFonte =
    " select mc.nr_nota_fiscal, mc.dt_emissao, mc.vl_total_nf, mc.vl_produtos, mc.vl_desconto, mc.vl_financeiro,"
    " mc.id_st_nf, mc.tp_base_comissao_outros,"
    " (select sum(mci.vl_total) from mov_nf_comercio_item mci where mci.id_nf_comercio = mc.id_nf_comercio) as"
    " soma_itens, (select sum(mf.vl_documento) from mov_financeiro mf where mf.id_nf_comercio ="
    " mc.id_nf_comercio) as soma_parcelas from mov_nf_comercio mc where mc.id_nf_comercio = ";

std::vector<ParcelaDaNota> ParcelasDaNota(SessaoBanco& sessao, std::int64_t idNota)
{
    std::vector<ParcelaDaNota> parcelas;
    Consulta parcela("qryExplicaParcelas", sessao.Banco());
    sessao.AbrirConsulta(parcela,
                         " select no_documento, dt_vencto, vl_documento, dt_baixa from mov_financeiro where"
                         " id_nf_comercio = " +
                             ParametroInteiro(idNota) + " order by dt_vencto, id_financeiro");
    // Installments come by due date, then by id; the last field is whether dt_baixa is later than
    // a default DataHora.
    for (; !parcela.Fim(); parcela.Proximo())
        parcelas.push_back({parcela.Campo("no_documento").Texto(), parcela.Campo("dt_vencto").Data(),
                            parcela.Campo("vl_documento").ComoDinheiro(),
                            parcela.Campo("dt_baixa").Data() > DataHora()});
    return parcelas;
}

// The invoice's sellers with their percentages: read after phase 1, the
// percentages the run computes for them.
std::vector<SlotVendedor> VendedoresDaNota(SessaoBanco& sessao, std::int64_t idNota)
{
    std::vector<SlotVendedor> vendedores;
    Consulta nota("qryExplicaVendedores", sessao.Banco());
    sessao.AbrirConsulta(nota,
                         " select id_vendedor, id_vendedor2, id_vendedor3, id_vendedor4, id_vendedor5, po_comissao,"
                         " po_comissao2, po_comissao3, po_comissao4, po_comissao5, st_credito_fat, st_credito_fat2,"
                         " st_credito_fat3, st_credito_fat4, st_credito_fat5, po_credito_fat, po_credito_fat2,"
                         " po_credito_fat3, po_credito_fat4, po_credito_fat5 from mov_nf_comercio where"
                         " id_nf_comercio = " +
                             ParametroInteiro(idNota));
    // No invoice row gives no sellers; slots with no seller (id 0 or less) are skipped.
    if (nota.QuantidadeRegistros() > 0)
        ParaCadaSlot(nota, [&](const SlotVendedor& slot) {
            if (slot.idVendedor > 0)
                vendedores.push_back(slot);
        });
    return vendedores;
}

std::optional<NotaDaFonte> LerNotaDaFonte(SessaoBanco& sessao, std::int64_t idNota)
{
    Consulta nota("qryExplicaNotaDaFonte", sessao.Banco());
    sessao.AbrirConsulta(nota, kNotaDaFonte + ParametroInteiro(idNota));
    if (nota.QuantidadeRegistros() == 0)
        return std::nullopt;
    NotaDaFonte lida;
    lida.numero = nota.Campo("nr_nota_fiscal").Texto();
    lida.emissao = nota.Campo("dt_emissao").Data();
    lida.total = nota.Campo("vl_total_nf").ComoDinheiro();
    lida.produtos = nota.Campo("vl_produtos").ComoDinheiro();
    lida.desconto = nota.Campo("vl_desconto").ComoDinheiro();
    lida.financeiro = nota.Campo("vl_financeiro").ComoDinheiro();
    lida.somaItens = nota.Campo("soma_itens").ComoDinheiro();
    lida.somaParcelas = nota.Campo("soma_parcelas").ComoDinheiro();
    // A missing side compares as no difference, as in the run's own check.
    const auto difere = [&](const char* valor, const char* soma) {
        return !nota.Campo(valor).Nulo() && !nota.Campo(soma).Nulo() &&
               nota.Campo(valor).ComoDinheiro() != nota.Campo(soma).ComoDinheiro();
    };
    // vl_produtos of 100.00 against items summing 99.90 sets produtosDiferem; an invoice with no
    // installments has a null SQL sum and never sets financeiroDifere.
    lida.produtosDiferem = difere("vl_produtos", "soma_itens");
    lida.financeiroDifere = difere("vl_financeiro", "soma_parcelas");
    lida.situacao = static_cast<int>(nota.Campo("id_st_nf").Inteiro());
    // The base counts as informed only when tp_base_comissao_outros is "R".
    lida.baseInformada = nota.Campo("tp_base_comissao_outros").Texto() == "R";
    // These are the stored sellers; ExplicarAlvo replaces them with the recomputed ones inside the
    // simulation.
    lida.vendedores = VendedoresDaNota(sessao, idNota);
    lida.parcelas = ParcelasDaNota(sessao, idNota);
    return lida;
}

// The settlements that stand against the source's rows: the reversal and the
// payback of an undelivered receipt, and an invoice's claw-back.
std::vector<AcertoFotografado> AcertosDaFonte(SessaoBanco& sessao, const std::vector<LinhaFotografada>& linhas)
{
    // A set, so rows of the same document ask for each description only once.
    std::set<std::string> descricoes;
    for (const LinhaFotografada& linha : linhas) {
        // Type "3" rows, a settlement's own, add no descriptions.
        if (linha.tipo == "3")
            continue;
        MovimentoCanhoto movimento;
        movimento.tpRegistro = linha.tipo;
        movimento.noDocumento = Valor::DeTexto(linha.documento);
        descricoes.insert(DescricaoAcerto(kTextosEstorno, movimento));
        descricoes.insert(DescricaoAcerto(kTextosPagamento, movimento));
        // This text must equal the one EstornosDaNota matches when it sums what the claw-back
        // took.
        if (linha.tipo == "1")
            descricoes.insert("Estorno da comissão antecipada da NF " + linha.documento);
    }
    // With no descriptions no query is run, since an empty in-list would not be valid SQL.
    if (descricoes.empty())
        return {};
    std::string lista;
    for (const std::string& descricao : descricoes)
        AcrescentarItem(lista, ",", LiteralTexto(descricao));
    return LerAcertos(sessao, " where ds_acerto in (" + lista + ")");
}

std::vector<ItemDaNota> ItensDaNota(SessaoBanco& sessao, std::int64_t idNota)
{
    std::vector<ItemDaNota> itens;
    Consulta item("qryExplicaItens", sessao.Banco());
    // The left join keeps items whose product is not registered; for them id_cadastrado is null
    // and the last field is false.
    sessao.AbrirConsulta(item,
                         " select mci.no_item, mci.id_produto, mci.qt_produto, mci.vl_total, mci.st_frete_incluso,"
                         " mci.vl_frete_unit, mci.po_comissao, mci.vl_unit_reducao_comissao, cp.id_produto as"
                         " id_cadastrado from mov_nf_comercio_item mci left join cad_produto cp on (cp.id_produto ="
                         " mci.id_produto) where mci.id_nf_comercio = " +
                             ParametroInteiro(idNota) + " order by mci.no_item, mci.id_nf_comercio_item");
    for (; !item.Fim(); item.Proximo())
        itens.push_back({item.Campo("no_item").Inteiro(), item.Campo("id_produto").Inteiro(),
                         item.Campo("qt_produto").ComoDinheiro(), item.Campo("vl_total").ComoDinheiro(),
                         item.Campo("vl_frete_unit").ComoDinheiro(), item.Campo("po_comissao").ComoDinheiro(),
                         item.Campo("vl_unit_reducao_comissao").ComoDinheiro(),
                         item.Campo("st_frete_incluso").Texto() == "S", !item.Campo("id_cadastrado").Nulo()});
    return itens;
}

// Only this source is pending in the rolled-back transaction, so each phase
// that takes its kind runs for it alone, by its own selection.
void IsolarFonte(SessaoBanco& sessao, const PedidoExplicacao::Tipo tipo, const Alvo& alvo)
{
    const ComandoSql nota = ParametroInteiro(alvo.idNota);
    const ComandoSql id = ParametroInteiro(alvo.id);
    switch (tipo) {
    case PedidoExplicacao::Tipo::Nota:
        // Every other pending row of the source's table is turned off first; then the source
        // itself is turned on, even if it was not pending.
        sessao.IBQ_Gen.Executar(
            " update mov_nf_comercio set st_calc_comissao = 'N' where st_calc_comissao = 'S' and"
            " id_nf_comercio <> " +
            nota);
        sessao.IBQ_Gen.Executar(" update mov_nf_comercio set st_calc_comissao = 'S' where id_nf_comercio = " + nota);
        return;
    case PedidoExplicacao::Tipo::Duplicata:
        // A receivable also turns off every pending invoice except its own, whose flag stays as it
        // was, so phase 1 sees at most that invoice.
        sessao.IBQ_Gen.Executar(
            " update mov_nf_comercio set st_calc_comissao = 'N' where st_calc_comissao = 'S' and"
            " id_nf_comercio <> " +
            nota);
        sessao.IBQ_Gen.Executar(
            " update mov_financeiro set st_calc_comissao = 'N' where st_calc_comissao = 'S' and"
            " id_financeiro <> " +
            id);
        sessao.IBQ_Gen.Executar(" update mov_financeiro set st_calc_comissao = 'S' where id_financeiro = " + id);
        return;
    case PedidoExplicacao::Tipo::Acerto:
        // A settlement touches only settlements, since only phase 7 runs for it.
        sessao.IBQ_Gen.Executar(
            " update mov_acerto_comissao set st_calc_comissao = 'N' where st_calc_comissao = 'S'"
            " and id_acerto_comissao <> " +
            id);
        sessao.IBQ_Gen.Executar(" update mov_acerto_comissao set st_calc_comissao = 'S' where id_acerto_comissao = " +
                                id);
        return;
    }
}

// The phases the source's rows come from: an invoice's base and percentages
// first, then its rows on invoicing, or the receivable's, or the settlement's.
std::vector<FonteDeixada> ExecutarFasesDaFonte(ContextoFase& contexto, PedidoExplicacao::Tipo tipo)
{
    std::vector<FonteDeixada> deixadas;
    const auto juntar = [&](const std::vector<FonteDeixada>& mais) {
        deixadas.insert(deixadas.end(), mais.begin(), mais.end());
    };
    if (tipo == PedidoExplicacao::Tipo::Acerto) {
        juntar(ExecutarFase7(contexto).deixadas);
        return deixadas;
    }
    // Phase 1 runs first for invoices and receivables; the invoices it left are handed to phase 5
    // or 6, and the left sources of every phase are joined in phase order.
    ResultadoFase1 fase1 = ExecutarFase1(contexto, 0);
    juntar(fase1.deixadas);
    if (tipo == PedidoExplicacao::Tipo::Nota)
        juntar(ExecutarFase5(contexto, fase1.notasDeixadas).deixadas);
    else
        juntar(ExecutarFase6(contexto, fase1.notasDeixadas).deixadas);
    return deixadas;
}

// The claw-back of overdue installments took a share of each seller's
// advance by a debit settlement; what it took and what it left are the
// reversal rules' own figures.
std::vector<EstornoExplicado> EstornosDaNota(SessaoBanco& sessao, std::int64_t idNota, const NotaDaFonte& nota,
                                             const std::vector<AcertoFotografado>& acertos)
{
    std::vector<EstornoExplicado> estornos;
    // Uses the stored sellers, since this runs before the simulation replaces them.
    for (const SlotVendedor& slot : nota.vendedores) {
        // A seller with no share taken is left out of the claw-backs.
        const std::optional<long double> parte = ParteEstornada(sessao, idNota, slot.idVendedor);
        if (!parte)
            continue;
        EstornoExplicado estorno;
        estorno.idVendedor = slot.idVendedor;
        estorno.adiantamento = AdiantamentoEmPe(sessao, idNota, slot.idVendedor);
        // The share is a fraction: 0.25 becomes 25 percent.
        estorno.percentual = Dinheiro::DeExtended(*parte * 100);
        // What was taken is the sum of this seller's stored settlements that carry the claw-back
        // description for this invoice number.
        for (const AcertoFotografado& acerto : acertos)
            if (acerto.idVendedor == slot.idVendedor &&
                acerto.descricao == "Estorno da comissão antecipada da NF " + nota.numero)
                estorno.tomado += acerto.valor;
        estorno.mantido = ParteReversivel(sessao, "1", idNota, slot.idVendedor, estorno.adiantamento);
        // Set when the seller's credit on invoicing is not "S" yet carries a percentage above
        // zero.
        estorno.creditoDesligado = slot.stCreditoFat != "S" && slot.poCreditoFat > Dinheiro();
        estornos.push_back(estorno);
    }
    return estornos;
}

std::set<std::int64_t> VendedoresNomeados(const Explicacao& explicacao)
{
    // A set, so each seller from the invoice, both row snapshots, the explained rows and the
    // settlements is looked up only once by LerNomesPessoas.
    std::set<std::int64_t> ids;
    if (explicacao.nota)
        for (const SlotVendedor& slot : explicacao.nota->vendedores)
            ids.insert(slot.idVendedor);
    for (const auto* linhas : {&explicacao.calculadas, &explicacao.noBanco})
        for (const LinhaFotografada& linha : *linhas)
            ids.insert(linha.idVendedor);
    for (const LinhaExplicada& linha : explicacao.linhas)
        ids.insert(linha.idVendedor);
    for (const AcertoFotografado& acerto : explicacao.acertos)
        ids.insert(acerto.idVendedor);
    return ids;
}

Explicacao ExplicarAlvo(SessaoBanco& sessao, const Relogio& relogio, PedidoExplicacao::Tipo tipo, const Alvo& alvo)
{
    Explicacao explicacao;
    explicacao.fonte = alvo.fonte;
    explicacao.pendente = alvo.pendente;
    explicacao.acerto = alvo.acerto;
    // A settlement has idNota 0, so no invoice or items are read for it.
    if (alvo.idNota != 0) {
        explicacao.nota = LerNotaDaFonte(sessao, alvo.idNota);
        explicacao.itensDaNota = ItensDaNota(sessao, alvo.idNota);
    }
    // The stored rows are read before the simulation, so they show the database as it stands.
    explicacao.noBanco = LerLinhas(sessao, alvo.linhas);
    explicacao.paga = std::any_of(explicacao.noBanco.begin(), explicacao.noBanco.end(),
                                  [](const LinhaFotografada& linha) { return linha.paga; });
    explicacao.acertos = AcertosDaFonte(sessao, explicacao.noBanco);
    if (tipo == PedidoExplicacao::Tipo::Nota && explicacao.nota)
        explicacao.estornos = EstornosDaNota(sessao, alvo.idNota, *explicacao.nota, explicacao.acertos);

    Anotacao anotacao;
    ProgressoCalado progresso;
    // The observers are declared outside the block, so what they record can still be read after
    // the simulation ends.
    ContextoFase contexto{sessao, progresso, relogio, anotacao};
    {
        // Every statement from here to the end of the block runs under simulacao; reads that must
        // see the phases' work, the computed rows and percentages, are done before it goes out of
        // scope.
        const SimulacaoBanco simulacao(sessao);
        IsolarFonte(sessao, tipo, alvo);
        // A paid source is left as it stands; freed here, the phases show what
        // they would compute for it.
        if (explicacao.paga)
            sessao.IBQ_Gen.Executar(" update mov_comissao set id_comissao_gerada = null" + alvo.linhas);
        explicacao.deixadas = ExecutarFasesDaFonte(contexto, tipo);
        // The same condition as noBanco, now read after the phases, gives the computed rows to
        // compare with the stored ones.
        explicacao.calculadas = LerLinhas(sessao, alvo.linhas);
        if (explicacao.nota)
            explicacao.nota->vendedores = VendedoresDaNota(sessao, alvo.idNota);
    }
    // Names are read last, outside the simulation, once every seller id has been gathered.
    explicacao.passosDaNota = std::move(anotacao.passosDaNota);
    explicacao.itens = std::move(anotacao.itens);
    explicacao.linhas = std::move(anotacao.linhas);
    explicacao.separadas = std::move(progresso.separadas);
    explicacao.nomes = LerNomesPessoas(sessao, VendedoresNomeados(explicacao));
    return explicacao;
}

}  // namespace

PedidoExplicacao LerPedidoExplicacao(const std::vector<std::string>& palavras)
{
    PedidoExplicacao pedido;
    // palavras[0] is not read; the kind is compared after Minusculas, and anything else, or no
    // kind at all, means an invoice. {w, "ACERTO", "45"} gives Acerto with the number "45".
    const std::string tipo = palavras.size() > 1 ? Minusculas(palavras[1]) : "";
    pedido.tipo = tipo == "duplicata" ? PedidoExplicacao::Tipo::Duplicata
                  : tipo == "acerto"  ? PedidoExplicacao::Tipo::Acerto
                                      : PedidoExplicacao::Tipo::Nota;
    pedido.numero = palavras.size() > 2 ? palavras[2] : "";
    return pedido;
}

std::vector<Explicacao> Explicar(SessaoBanco& sessao, const Relogio& relogio, const PedidoExplicacao& pedido)
{
    std::vector<Explicacao> explicacoes;
    // One explanation per target, in the order the targets were found; no target gives an empty
    // list.
    for (const Alvo& alvo : Alvos(sessao, pedido))
        explicacoes.push_back(ExplicarAlvo(sessao, relogio, pedido.tipo, alvo));
    return explicacoes;
}
