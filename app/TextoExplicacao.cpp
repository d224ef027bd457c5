/*
 * Renders explanations of commission sources in two forms: readable Portuguese text and one JSON
 * array. TextoExplicacao opens each source with one sentence on what the run does with it, then
 * describes the invoice, any inconsistency, any reversal and the calculation. The calculation is
 * rewritten in staff words by looking up each step in kPassos; each figure it prints is remembered
 * by name so later steps quote the same text. It ends with the rows the run would write, the rows
 * the database holds now, and whether they match. JsonExplicacao carries the same data as numbers
 * and flags, with raw column names, for tools.
 */
#include "app/TextoExplicacao.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "commission/FotografiaComissoes.h"
#include "comum/Formato.h"
#include "comum/Texto.h"

namespace {

// How a figure reads: an amount, a percentage or a plain factor.
enum class Medida { Moeda, Percentual, Fator };

// A step as the finance staff say it, and the arithmetic that gives it from
// the figures before it ({name} stands for the figure the phases told under
// that name). A step of one row type only, or of one origin, names them.
struct PassoEmPalavras {
    // Must equal PassoExplicado::nome exactly; several entries share a name and are told apart by
    // the two fields below.
    const char* nome;
    const char* tipo;          // the row type it belongs to; "" for any
    // Matched as a prefix of PassoExplicado::origem, so "" matches every origin and "VL_COMISSAO"
    // matches any origin that begins with it.
    const char* inicioOrigem;  // the origin it begins with; "" for any
    const char* rotulo;
    Medida medida;
    const char* conta;
};

// Order matters: EmPalavras takes the first entry that fits, so each narrower entry sits above its
// catch-all. For example, "K2" for type "2" with origin "inteira…" comes before the "K2" that
// applies to any type-2 origin. The reverse order would hide the narrower one. Braced names in a
// formula must match names of steps told earlier in the same explanation.
const PassoEmPalavras kPassos[] = {
    {"VL_BASE_COMISSAO", "", "", "base de comissão da NF", Medida::Moeda,
     "soma dos itens, sem o frete incluso no preço, menos o desconto da NF"},
    {"VL_COMISSAO", "", "", "comissão da NF", Medida::Moeda,
     "cada item pelo seu percentual, sobre o valor do item sem o frete incluso e sem a sua parte do desconto"},
    {"PO_COMISSAO", "", "", "percentual da NF", Medida::Percentual,
     "{VL_COMISSAO} ÷ {VL_BASE_COMISSAO} × 100, menos os percentuais dos vendedores 2 a 5 sem comissão adicional"},
    {"base dos itens", "", "", "soma dos itens", Medida::Moeda,
     "quantidade × preço unitário de cada item, sem o frete incluso quando o frete não conta para a base"},
    {"serviços menos desconto", "", "", "serviços menos o desconto da NF", Medida::Moeda, ""},
    {"frete, seguro e outras despesas", "", "", "frete, seguro e outras despesas (contam pelo parâmetro)",
     Medida::Moeda, ""},
    {"IPI e ICMS-ST", "", "", "IPI e ICMS-ST (contam pelo parâmetro)", Medida::Moeda, ""},
    {"base B", "", "VL_BASE_COMISSAO", "base de comissão", Medida::Moeda, "a base de comissão da NF"},
    {"base B", "", "VL_COMISSAO", "base de comissão", Medida::Moeda,
     "a comissão da NF (vendedor 2 a 5, com a base dos outros vendedores sobre a comissão)"},
    {"base B", "", "VL_RESULTADO_VENDA", "base de comissão", Medida::Moeda, "o resultado da venda da NF"},
    {"base B", "", "itens", "base de comissão", Medida::Moeda,
     "{base dos itens} + {serviços menos desconto}, com o que os parâmetros mandam somar"},
    {"base B", "", "nenhuma", "base de comissão", Medida::Moeda, "nenhuma: a natureza de operação não dá base"},
    {"percentual do vendedor", "", "", "percentual do vendedor na NF", Medida::Percentual, ""},
    {"percentual creditado no faturamento", "", "", "parte creditada no faturamento", Medida::Percentual, ""},
    {"fator da parcela", "", "", "fator da parcela", Medida::Fator,
     "valor da parcela ÷ valor total da NF (sem o frete, quando ele vai nas parcelas)"},
    {"fator de desconto", "", "", "fator de desconto", Medida::Fator,
     "1 − descontos e abatimentos da parcela ÷ (produtos menos o desconto da NF × {fator da parcela})"},
    {"K1", "", "", "comissão integral", Medida::Moeda, "{base B} × {percentual do vendedor}"},
    {"K2", "1", "", "comissão creditada no faturamento", Medida::Moeda, "{K1} × {percentual creditado no faturamento}"},
    {"K2", "2", "inteira", "comissão do recebimento", Medida::Moeda, "{K1}, inteira: nada é creditado no faturamento"},
    {"K2", "2", "", "comissão do recebimento", Medida::Moeda, "{K1} × (100 % − {percentual creditado no faturamento})"},
    {"K3", "2", "", "comissão da parcela", Medida::Moeda, "{K2} × {fator da parcela}"},
    {"K4", "2", "", "comissão da parcela depois dos descontos", Medida::Moeda, "{K3} × {fator de desconto}"},
    {"redução da NF", "", "", "redução de comissão da NF", Medida::Moeda,
     "soma de quantidade × redução unitária dos itens de produto cadastrado"},
    {"parte da redução", "1", "", "parte da redução no faturamento", Medida::Moeda,
     "{redução da NF} × {percentual creditado no faturamento}"},
    {"redução no recebimento", "2", "inteira", "redução do recebimento", Medida::Moeda,
     "{redução da NF}, inteira: nada é creditado no faturamento"},
    {"redução no recebimento", "2", "", "redução do recebimento", Medida::Moeda,
     "{redução da NF} × (100 % − {percentual creditado no faturamento})"},
    {"redução na parcela", "2", "", "redução da parcela", Medida::Moeda,
     "{redução no recebimento} × {fator da parcela}"},
    {"parte da redução", "2", "", "redução da parcela depois dos descontos", Medida::Moeda,
     "{redução na parcela} × {fator de desconto}"},
    {"K3", "1", "", "comissão a gravar", Medida::Moeda, "{K2} − {parte da redução}, nunca abaixo de zero"},
    {"K5", "2", "", "comissão a gravar", Medida::Moeda, "{K4} − {parte da redução}, nunca abaixo de zero"},
    {"base da parcela", "2", "", "base da parcela", Medida::Moeda,
     "{base B} × {fator da parcela} × {fator de desconto}"},
    {"percentual efetivo", "1", "", "percentual gravado", Medida::Percentual, "{K3} ÷ {base B} × 100"},
    {"percentual efetivo", "2", "", "percentual gravado", Medida::Percentual, "{K5} ÷ {base da parcela} × 100"},
    {"VL_ACERTO", "", "", "valor do acerto", Medida::Moeda, ""},
    {"comissão", "3", "−", "comissão do acerto", Medida::Moeda, "− {VL_ACERTO}: acerto a débito"},
    {"comissão", "3", "", "comissão do acerto", Medida::Moeda, "{VL_ACERTO}: acerto a crédito"},
};

// rfind from position 0 can only match at the start, so this is a prefix test; an empty prefix
// always passes.
bool ComecaCom(const std::string& texto, const char* inicio)
{
    return texto.rfind(inicio, 0) == 0;
}

// Finds the staff wording for a step. Steps of the invoice pass an empty type, so only entries
// with an empty type can match them.
PassoEmPalavras EmPalavras(const PassoExplicado& passo, const std::string& tipo)
{
    // Linear scan of a few dozen entries, run once per step.
    for (const PassoEmPalavras& palavras : kPassos)
        if (passo.nome == palavras.nome && (*palavras.tipo == '\0' || tipo == palavras.tipo) &&
            ComecaCom(passo.origem, palavras.inicioOrigem))
            return palavras;
    // A step with no entry is shown under its own name with no formula. The label points into
    // passo.nome, so the result must not outlive the step. The figure is read as a factor when the
    // step says so, otherwise as money.
    return {"", "", "", passo.nome.c_str(), passo.fator ? Medida::Fator : Medida::Moeda, ""};
}

// Money and percentages print the kept, rounded value. Factors print the exact figure, since
// rounding a factor would hide most of its digits.
std::string Figura(const PassoExplicado& passo, Medida medida)
{
    switch (medida) {
    case Medida::Moeda:
        return TextoMoeda(passo.valor);
    case Medida::Percentual:
        return TextoPercentual(passo.valor);
    case Medida::Fator:
        return TextoExato(passo.exato);
    }
    // Reached only by a value outside the three enumerators.
    return "";
}

// The figures told so far, by name, as the text writes them.
using Figuras = std::map<std::string, std::string>;

// Fills a formula template. Each {name} becomes the figure already told under that name. For
// example, with K1 = "45,00" and percentual do vendedor = "5,00 %", "{K1} × {percentual do
// vendedor}" gives "45,00 × 5,00 %".
std::string Conta(const std::string& modelo, const Figuras& figuras)
{
    std::string conta;
    for (std::size_t i = 0; i < modelo.size();) {
        // Only an opening brace that has a closing brace after it starts a placeholder; any other
        // byte is copied. Multibyte signs such as × and ÷ pass through untouched, because braces
        // are single ASCII bytes.
        const std::size_t fim = modelo[i] == '{' ? modelo.find('}', i) : std::string::npos;
        if (fim == std::string::npos) {
            conta += modelo[i++];
            continue;
        }
        // A name not yet told is written bare, without braces, so the reader still sees what the
        // formula refers to.
        const auto figura = figuras.find(modelo.substr(i + 1, fim - i - 1));
        conta += figura != figuras.end() ? figura->second : modelo.substr(i + 1, fim - i - 1);
        // Scanning resumes after the closing brace. Braces are not nested: the first '}' ends the
        // placeholder.
        i = fim + 1;
    }
    return conta;
}

// "comissão integral: 900,00 × 5,00 % = 45,00", with the exact figure where
// the one kept was rounded.
std::string TextoPasso(const PassoExplicado& passo, const std::string& tipo, Figuras& figuras)
{
    // The step's formula is filled from figures told before it, and only then is its own figure
    // stored.
    const PassoEmPalavras palavras = EmPalavras(passo, tipo);
    const std::string valor = Figura(passo, palavras.medida);
    std::string texto = "    " + std::string(palavras.rotulo) + ": ";
    // A step with no formula is shown only as label and value, with no " = ".
    if (*palavras.conta != '\0')
        texto += Conta(palavras.conta, figuras) + " = ";
    texto += valor;
    // The exact figure is written in the same form as the shown one, with " %" for percentages, so
    // the two texts can be compared. A difference means the kept value was rounded.
    const std::string exato = TextoExato(passo.exato) + (palavras.medida == Medida::Percentual ? " %" : "");
    // Factors already print exactly, so they never get the parenthesis.
    if (palavras.medida != Medida::Fator && exato != valor)
        texto += " (conta exata: " + exato + ")";
    // Stores the rounded figure as printed, not the exact one. A later formula that quotes this
    // step then shows the same number the reader just saw.
    figuras[passo.nome] = valor;
    return texto + "\n";
}

// Seller names come from the explanation's name table, looked up by id.
std::string Vendedor(const Explicacao& explicacao, std::int64_t id)
{
    return NomeVendedor(explicacao.nomes, id);
}

std::string SituacaoDaLinha(const LinhaFotografada& linha)
{
    // A reversal outranks a block: a row marked for both reads as reversed, and "livre" means
    // neither flag is "S".
    std::string situacao = linha.estorno == "S"    ? "estornada por canhoto não recebido"
                           : linha.bloqueio == "S" ? "bloqueada"
                                                   : "livre";
    // Payment is appended, not chosen, so a paid row still shows whether it was blocked or
    // reversed.
    return linha.paga ? situacao + ", já paga" : situacao;
}

std::string TextoLinhaGravada(const Explicacao& explicacao, const LinhaFotografada& linha)
{
    return "  " + std::string(NomeTipoRegistro(linha.tipo)) + " do vendedor " + Vendedor(explicacao, linha.idVendedor) +
           ": base " + TextoMoeda(linha.base) + ", " + TextoPercentual(linha.percentual) + ", comissão " +
           TextoMoeda(linha.comissao) + ", " + SituacaoDaLinha(linha) + "\n";
}

std::string TextoLinhas(const Explicacao& explicacao, const std::vector<LinhaFotografada>& linhas)
{
    // An empty list still writes a line, so the section heading above it is never left bare.
    if (linhas.empty())
        return "  nenhuma linha de comissão\n";
    std::string texto;
    for (const LinhaFotografada& linha : linhas)
        texto += TextoLinhaGravada(explicacao, linha);
    return texto;
}

std::string TextoVendedorDaNota(const Explicacao& explicacao, const SlotVendedor& slot)
{
    std::string texto = "    " + Vendedor(explicacao, slot.idVendedor) + ": " + TextoPercentual(slot.poComissao) +
                        " de comissão, ";
    // Only "S" means part of the commission is credited at invoicing. Any other value reads as
    // paid entirely on receipt of the installments.
    if (slot.stCreditoFat == "S")
        return texto + TextoPercentual(slot.poCreditoFat) + " dela creditados no faturamento\n";
    return texto + "paga no recebimento das parcelas\n";
}

std::string TextoItemDaNota(const ItemDaNota& item)
{
    std::string texto = "    item " + std::to_string(item.numero) + ", produto " + std::to_string(item.idProduto) +
                        ": quantidade " + TextoQuantidade(item.quantidade) + ", total " + TextoMoeda(item.total) +
                        ", percentual do item " + TextoPercentual(item.percentual);
    // The included freight per unit is shown only when the price carries freight.
    if (item.freteIncluso)
        texto += ", frete incluso no preço de " + TextoUnitario(item.freteUnitario) + " por unidade";
    // An item whose product is not registered stays out of both the commission reduction and the
    // per-item apportionment. Any unit reduction it carries is shown in parentheses to make clear
    // that it goes unused.
    if (!item.produtoCadastrado)
        return texto + "; o produto não está cadastrado, e o item fica fora da redução de comissão" +
               (item.reducaoUnitaria.Zero() ? "" : " (" + TextoUnitario(item.reducaoUnitaria) + " por unidade)") +
               " e do rateio por item\n";
    // Registered products mention the reduction only when it is non-zero.
    if (!item.reducaoUnitaria.Zero())
        texto += ", redução de comissão de " + TextoUnitario(item.reducaoUnitaria) + " por unidade";
    return texto + "\n";
}

std::string TextoParcela(const ParcelaDaNota& parcela)
{
    return "    parcela " + parcela.documento + ", vencimento " + TextoData(parcela.vencimento) + ": " +
           TextoMoeda(parcela.valor) + (parcela.baixada ? ", recebida" : ", em aberto") + "\n";
}

std::string TextoNota(const Explicacao& explicacao)
{
    // Precondition: the explanation has an invoice. TextoExplicacao calls this only when nota is
    // set.
    const NotaDaFonte& nota = *explicacao.nota;
    std::string texto = "  NF " + nota.numero + ", emitida em " + TextoData(nota.emissao) + ": valor total " +
                        TextoMoeda(nota.total) + ", produtos " + TextoMoeda(nota.produtos) + ", desconto " +
                        TextoMoeda(nota.desconto) + ".\n";
    // Only situations 3 and 5 give commission; the sentence names any other code as found.
    if (nota.situacao != 3 && nota.situacao != 5)
        texto += "  A NF não está faturada nem entregue (situação " + std::to_string(nota.situacao) +
                 "): ela não dá comissão.\n";
    // A base entered by hand is kept as it is; the run does not recompute it.
    if (nota.baseInformada)
        texto += "  A base de comissão da NF foi informada à mão: a rodada não a recalcula.\n";
    texto += "  Vendedores:\n";
    if (nota.vendedores.empty())
        texto += "    nenhum\n";
    for (const SlotVendedor& slot : nota.vendedores)
        texto += TextoVendedorDaNota(explicacao, slot);
    texto += "  Itens:\n";
    if (explicacao.itensDaNota.empty())
        texto += "    nenhum\n";
    for (const ItemDaNota& item : explicacao.itensDaNota)
        texto += TextoItemDaNota(item);
    texto += "  Parcelas:\n";
    if (nota.parcelas.empty())
        texto += "    nenhuma\n";
    for (const ParcelaDaNota& parcela : nota.parcelas)
        texto += TextoParcela(parcela);
    return texto;
}

// Returns nothing when the nature of operation does not apportion per item, so no heading appears.
std::string TextoRateio(const std::vector<ItemExplicado>& itens)
{
    if (itens.empty())
        return "";
    std::string texto = "\nRateio da comissão por item (a natureza de operação reparte a comissão item a item)\n";
    // Slot numbers are shown counting from 1. The commissions list is read by the same index as
    // the percentages, so it must be at least as long.
    for (const ItemExplicado& item : itens) {
        texto += "  item " + std::to_string(item.idItem) + ", produto " + std::to_string(item.idProduto) + ": base " +
                 TextoExato(item.base) + "\n";
        // Slots with both percentage and commission zero are left out, so empty seller positions
        // of the invoice do not clutter the list.
        for (std::size_t slot = 0; slot < item.percentuais.size(); ++slot)
            if (!item.percentuais[slot].Zero() || !item.comissoes[slot].Zero())
                texto += "    vendedor " + std::to_string(slot + 1) +
                         " da NF: " + TextoPercentual(item.percentuais[slot]) + " da tabela de comissão, comissão " +
                         TextoExato(item.comissoes[slot].Extended()) + " (cortada em duas casas)\n";
    }
    return texto;
}

// "comissão só no recebimento (ST_CREDITO_FAT não é S)": the words in the
// sentence, the column in a line of its own for support.
std::string TextoMotivo(const std::string& motivo)
{
    // Only a trailing parenthesis that contains an underscore, which marks a column name, is split
    // off as technical detail. Other parentheses stay in the sentence.
    const std::size_t abre = motivo.rfind(" (");
    // An empty reason finds no " (" and returns before back() is called. A reason ending in ')'
    // without a column name also stays whole.
    if (abre == std::string::npos || motivo.back() != ')' || motivo.find('_', abre) == std::string::npos)
        return ": " + motivo + "\n";
    // The text between " (" and the final ')' becomes the detail line. For example, "comissão só
    // no recebimento (ST_CREDITO_FAT não é S)" gives the sentence "comissão só no recebimento" and
    // the detail "ST_CREDITO_FAT não é S".
    return ": " + motivo.substr(0, abre) +
           "\n    detalhe técnico: " + motivo.substr(abre + 2, motivo.size() - abre - 3) + "\n";
}

std::string TextoCalculo(const Explicacao& explicacao)
{
    std::string texto;
    // Figures of the invoice steps are shared by every row, since the rows' formulas quote them.
    Figuras figurasDaNota;
    if (!explicacao.passosDaNota.empty()) {
        texto += "\nCálculo da NF\n";
        for (const PassoExplicado& passo : explicacao.passosDaNota)
            texto += TextoPasso(passo, "", figurasDaNota);
    }
    texto += TextoRateio(explicacao.itens);
    // One block per seller row, in the explanation's order.
    for (const LinhaExplicada& linha : explicacao.linhas) {
        const std::string vendedor = Vendedor(explicacao, linha.idVendedor);
        // A seller that gets no row from this source gets one sentence with the reason, and no
        // steps.
        if (!linha.semComissao.empty()) {
            texto += "\nVendedor " + vendedor + ": nenhuma linha desta fonte" + TextoMotivo(linha.semComissao);
            continue;
        }
        texto += "\n" + std::string(NomeTipoRegistro(linha.tipo)) + " do vendedor " + vendedor + "\n";
        // Each row starts from a copy of the invoice figures. A row's own K1 or base B then never
        // shows up in the next seller's formulas.
        Figuras figuras = figurasDaNota;
        std::string base;
        for (const PassoExplicado& passo : linha.passos) {
            texto += TextoPasso(passo, linha.tipo, figuras);
            // If several steps are named base B, the last one's origin is what the detail line
            // reports.
            if (passo.nome == "base B")
                base = passo.origem;
        }
        // Slot 0 or below is not named in the detail, since only positive values are invoice
        // seller slots.
        texto += "    detalhe técnico: mov_comissao, tp_registro " + linha.tipo +
                 (linha.slot > 0 ? ", vendedor do slot " + std::to_string(linha.slot) : "") +
                 (base.empty() ? "" : "; base: " + base) + "\n";
    }
    return texto;
}

// Which of the invoice's totals disagree with its items and installments, and by how much.
std::string TextoInconsistencia(const NotaDaFonte& nota)
{
    // Each difference is the invoice total minus the computed sum, so a positive amount means the
    // invoice declares more than its parts.
    std::string texto;
    if (nota.produtosDiferem)
        texto += "  O valor dos produtos da NF (" + TextoMoeda(nota.produtos) + ") difere da soma dos itens (" +
                 TextoMoeda(nota.somaItens) + ") em " + TextoMoeda(nota.produtos - nota.somaItens) + ".\n";
    if (nota.financeiroDifere)
        texto += "  O valor a receber da NF (" + TextoMoeda(nota.financeiro) + ") difere da soma das parcelas (" +
                 TextoMoeda(nota.somaParcelas) + ") em " + TextoMoeda(nota.financeiro - nota.somaParcelas) + ".\n";
    return texto +
           "  detalhe técnico: VL_PRODUTOS contra Σ VL_TOTAL dos itens, VL_FINANCEIRO contra Σ VL_DOCUMENTO"
           " das parcelas; a NF vai para a situação 6.\n";
}

std::string TextoEstorno(const Explicacao& explicacao, const EstornoExplicado& estorno)
{
    // The same formatted percentage appears in both products. The two amounts shown, taken and
    // kept, are the explanation's own values, not computed here.
    const std::string percentual = TextoPercentual(estorno.percentual);
    std::string texto = "  Parcelas vencidas: a rodada tomou de volta " + percentual + " do adiantamento de " +
                        TextoMoeda(estorno.adiantamento) + " do vendedor " + Vendedor(explicacao, estorno.idVendedor) +
                        " (" + TextoMoeda(estorno.adiantamento) + " × " + percentual + " = " +
                        TextoMoeda(estorno.tomado) + ", acerto a débito); ficam " + TextoMoeda(estorno.adiantamento) +
                        " × (100 % − " + percentual + ") = " + TextoMoeda(estorno.mantido) +
                        ", que é o que um estorno por canhoto não recebido ainda pode tomar.\n";
    // The note on the advance staying applies only to a source still pending. The rows are rebuilt
    // only then, and only when the run turned this seller's invoicing credit off.
    if (estorno.creditoDesligado && explicacao.pendente)
        texto += "  O adiantamento do vendedor " + Vendedor(explicacao, estorno.idVendedor) +
                 " continua na NF ao refazer as comissões: a rodada desligou o crédito no faturamento dele ao"
                 " tomar o adiantamento, mas o acerto a débito continua valendo contra ele; sem a linha, o"
                 " vendedor perderia o adiantamento duas vezes.\n";
    return texto;
}

std::string TextoAcerto(const Explicacao& explicacao, const AcertoFotografado& acerto)
{
    // Type "A" reads as a credit; any other type reads as a debit.
    return "  acerto " + std::to_string(acerto.idAcerto) + ": " + (acerto.tipo == "A" ? "crédito" : "débito") + " de " +
           TextoMoeda(acerto.valor) + " ao vendedor " + Vendedor(explicacao, acerto.idVendedor) +
           ", com a descrição \"" + acerto.descricao + "\"\n";
}

// Compares row by row in order, so the same rows in another order count as different. The fields
// compared are seller, base, percentage, commission and the situation text, and the situation text
// includes payment.
bool MesmasLinhas(const std::vector<LinhaFotografada>& a, const std::vector<LinhaFotografada>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].idVendedor != b[i].idVendedor || a[i].base != b[i].base || a[i].percentual != b[i].percentual ||
            a[i].comissao != b[i].comissao || SituacaoDaLinha(a[i]) != SituacaoDaLinha(b[i]))
            return false;
    return true;
}

// The reason goes on to name the totals that differ, which the report says
// in sentences of its own.
bool Inconsistente(const Explicacao& explicacao)
{
    // Needs both an invoice and a set-aside reason starting with "documento inconsistente". An
    // inconsistency without an invoice falls through to the plain set-aside sentence.
    return explicacao.nota &&
           std::any_of(explicacao.separadas.begin(), explicacao.separadas.end(),
                       [](const std::string& motivo) { return motivo.rfind("documento inconsistente", 0) == 0; });
}

// What the run does with the source, in one sentence, first of all.
std::string TextoDesfecho(const Explicacao& explicacao)
{
    // The checks run in a fixed order of precedence: paid, inconsistent, set aside, left, not
    // pending, pending. The first that holds gives the sentence.
    const std::string& fonte = explicacao.fonte;
    if (explicacao.paga)
        return "A comissão de " + fonte +
               " já foi paga ao vendedor: a rodada deixa as linhas como estão. Abaixo, o que ela calcularia se a"
               " comissão não estivesse paga.";
    if (Inconsistente(explicacao))
        return "A rodada separa " + fonte +
               " como documento inconsistente: os totais da NF não batem com os itens e as parcelas, e as"
               " comissões ficam como estão.";
    // Only the first reason for setting the source aside is quoted; all of them appear in the
    // JSON.
    if (!explicacao.separadas.empty())
        return "A rodada separa " + fonte + " (" + explicacao.separadas.front() + "): as comissões ficam como estão.";
    // This sentence names the source as recorded in the left entry, which may differ from the
    // explanation's own source text.
    if (!explicacao.deixadas.empty())
        return "A rodada deixa " + explicacao.deixadas.front().fonte + " como está (" +
               explicacao.deixadas.front().motivo + "): ela fica pendente e é tentada de novo a cada rodada.";
    if (!explicacao.pendente)
        return fonte +
               " não está pendente: a rodada não refaz as comissões dela, e o banco guarda o cálculo da"
               " última vez, com os dados de então. Abaixo, o que ela calcularia hoje.";
    // Reached only when the source is pending and nothing stops the run from rewriting its rows.
    return fonte + " está pendente: a próxima rodada apaga as comissões dela e grava as calculadas abaixo.";
}

std::string TextoExplicacao(const Explicacao& explicacao)
{
    std::string texto = explicacao.fonte + "\n" + TextoDesfecho(explicacao) + "\n";
    texto += "\nO que a rodada encontrou\n";
    // An adjustment source describes itself in one line instead of an invoice.
    if (!explicacao.acerto.empty())
        texto += "  " + explicacao.acerto + "\n";
    if (explicacao.nota)
        texto += TextoNota(explicacao);
    // The inconsistency is spelled out after the invoice, whose totals it refers to.
    if (Inconsistente(explicacao))
        texto += TextoInconsistencia(*explicacao.nota);
    for (const EstornoExplicado& estorno : explicacao.estornos)
        texto += TextoEstorno(explicacao, estorno);
    texto += TextoCalculo(explicacao);
    // For a paid source the heading says the rows are hypothetical, matching the opening sentence.
    texto += explicacao.paga ? "\nO que a rodada gravaria se a comissão não estivesse paga\n"
                             : "\nO que a rodada gravaria\n";
    texto += TextoLinhas(explicacao, explicacao.calculadas);
    texto += "\nNo banco agora\n" + TextoLinhas(explicacao, explicacao.noBanco);
    for (const AcertoFotografado& acerto : explicacao.acertos)
        texto += TextoAcerto(explicacao, acerto);
    // Each stored row under reversal adds a sentence saying the rebuilt row inherits the block and
    // the reversal.
    for (const LinhaFotografada& linha : explicacao.noBanco)
        if (linha.estorno == "S")
            texto += "  O estorno por canhoto não recebido do vendedor " + Vendedor(explicacao, linha.idVendedor) +
                     " continua: a linha refeita herda o bloqueio e o estorno, e o acerto fica.\n";
    // The verdict appears only when the run would actually write the rows: not paid, not set
    // aside, not left.
    if (!explicacao.paga && explicacao.separadas.empty() && explicacao.deixadas.empty())
        texto += MesmasLinhas(explicacao.calculadas, explicacao.noBanco) ? "  É o mesmo que a rodada gravaria.\n"
                                                                         : "  Difere do que a rodada gravaria.\n";
    return texto;
}

std::string Json(const std::string& texto)
{
    std::string json = "\"";
    for (const char c : texto) {
        if (c == '"' || c == '\\')
            json += std::string("\\") + c;
        else if (c == '\n')
            json += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            // The cast is done here only for bytes known to be below 0x20, so a signed char cannot
            // widen to a huge value.
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            json += escape;
        } else
            json += c;
    }
    return json + "\"";
}

// Up to eight decimals with a point, no trailing zeros beyond the four money keeps.
std::string JsonNumero(long double valor)
{
    char texto[64];
    // Eight fixed decimals with a point, whatever the locale's decimal comma in the text report.
    // %Lf always writes a point, so the find below never fails.
    std::snprintf(texto, sizeof texto, "%.8Lf", valor);
    std::string numero = texto;
    // Trailing zeros are removed while more than four decimals remain. So 12.5 becomes "12.5000"
    // and 0.123456 becomes "0.123456".
    while (numero.back() == '0' && numero.size() - numero.find('.') > 5)
        numero.pop_back();
    // A tiny negative rounds to "-0.00000000", which is trimmed to "-0.0000" and written as plain
    // zero. A value of -0.00000001 keeps its sign.
    return numero == "-0.0000" ? "0.0000" : numero;
}

std::string JsonNumero(Dinheiro valor)
{
    return JsonNumero(valor.Extended());
}

std::string JsonLogico(bool valor)
{
    return valor ? "true" : "false";
}

// Joins the rendered items with commas inside brackets; an empty list gives "[]".
template <class T, class F>
std::string JsonLista(const std::vector<T>& itens, F item)
{
    std::string json = "[";
    for (const T& i : itens)
        json += (json.size() > 1 ? "," : "") + item(i);
    return json + "]";
}

std::string JsonPasso(const PassoExplicado& passo)
{
    // A factor carries only its exact figure and "fator": true. Other steps also carry the rounded
    // value.
    return "{\"nome\":" + Json(passo.nome) + ",\"origem\":" + Json(passo.origem) +
           ",\"exato\":" + JsonNumero(passo.exato) +
           (passo.fator ? std::string(",\"fator\":true") : ",\"valor\":" + JsonNumero(passo.valor)) + "}";
}

std::string JsonItemDaNota(const ItemDaNota& item)
{
    // Keys named after database columns carry those columns' values; lowercase keys are derived
    // flags.
    return "{\"NO_ITEM\":" + std::to_string(item.numero) + ",\"ID_PRODUTO\":" + std::to_string(item.idProduto) +
           ",\"produto_cadastrado\":" + JsonLogico(item.produtoCadastrado) +
           ",\"QT_PRODUTO\":" + JsonNumero(item.quantidade) + ",\"VL_TOTAL\":" + JsonNumero(item.total) +
           ",\"ST_FRETE_INCLUSO\":" + JsonLogico(item.freteIncluso) +
           ",\"VL_FRETE_UNIT\":" + JsonNumero(item.freteUnitario) + ",\"PO_COMISSAO\":" + JsonNumero(item.percentual) +
           ",\"VL_UNIT_REDUCAO_COMISSAO\":" + JsonNumero(item.reducaoUnitaria) + "}";
}

std::string JsonLinhaGravada(const LinhaFotografada& linha)
{
    // Block and reversal are sent as booleans, true only when the column is "S".
    return "{\"ID_VENDEDOR\":" + std::to_string(linha.idVendedor) + ",\"TP_REGISTRO\":" + Json(linha.tipo) +
           ",\"VL_BASE_COMISSAO\":" + JsonNumero(linha.base) + ",\"PO_COMISSAO\":" + JsonNumero(linha.percentual) +
           ",\"VL_COMISSAO\":" + JsonNumero(linha.comissao) +
           ",\"ST_BLOQUEIO_1\":" + JsonLogico(linha.bloqueio == "S") +
           ",\"ST_ESTORNO_1\":" + JsonLogico(linha.estorno == "S") + ",\"paga\":" + JsonLogico(linha.paga) + "}";
}

std::string JsonSlot(const SlotVendedor& slot)
{
    return "{\"slot\":" + std::to_string(slot.numero) + ",\"ID_VENDEDOR\":" + std::to_string(slot.idVendedor) +
           ",\"PO_COMISSAO\":" + JsonNumero(slot.poComissao) + ",\"ST_CREDITO_FAT\":" + Json(slot.stCreditoFat) +
           ",\"PO_CREDITO_FAT\":" + JsonNumero(slot.poCreditoFat) + "}";
}

std::string JsonNota(const NotaDaFonte& nota)
{
    // The differences are sent even when they are zero or not flagged. Consumers decide from the
    // sums themselves.
    return "{\"NR_NOTA_FISCAL\":" + Json(nota.numero) + ",\"DT_EMISSAO\":" + Json(TextoData(nota.emissao)) +
           ",\"VL_TOTAL_NF\":" + JsonNumero(nota.total) + ",\"VL_PRODUTOS\":" + JsonNumero(nota.produtos) +
           ",\"VL_DESCONTO\":" + JsonNumero(nota.desconto) + ",\"VL_FINANCEIRO\":" + JsonNumero(nota.financeiro) +
           ",\"soma_itens\":" + JsonNumero(nota.somaItens) + ",\"soma_parcelas\":" + JsonNumero(nota.somaParcelas) +
           ",\"diferenca_produtos\":" + JsonNumero(nota.produtos - nota.somaItens) +
           ",\"diferenca_financeiro\":" + JsonNumero(nota.financeiro - nota.somaParcelas) +
           ",\"ID_ST_NF\":" + std::to_string(nota.situacao) + ",\"base_informada\":" + JsonLogico(nota.baseInformada) +
           ",\"vendedores\":" + JsonLista(nota.vendedores, JsonSlot) + ",\"parcelas\":" +
           JsonLista(nota.parcelas,
                     [](const ParcelaDaNota& parcela) {
                         // Installment dates use the same date text as the readable report.
                         return "{\"NO_DOCUMENTO\":" + Json(parcela.documento) +
                                ",\"DT_VENCTO\":" + Json(TextoData(parcela.vencimento)) +
                                ",\"VL_DOCUMENTO\":" + JsonNumero(parcela.valor) +
                                ",\"baixada\":" + JsonLogico(parcela.baixada) + "}";
                     }) +
           "}";
}

std::string JsonEstorno(const EstornoExplicado& estorno)
{
    return "{\"ID_VENDEDOR\":" + std::to_string(estorno.idVendedor) +
           ",\"adiantamento\":" + JsonNumero(estorno.adiantamento) +
           ",\"PO_COMISSAO_ESTORNADA\":" + JsonNumero(estorno.percentual) +
           ",\"tomado\":" + JsonNumero(estorno.tomado) + ",\"mantido\":" + JsonNumero(estorno.mantido) +
           ",\"credito_desligado\":" + JsonLogico(estorno.creditoDesligado) + "}";
}

std::string JsonExplicacao(const Explicacao& explicacao)
{
    // Wraps Json so the set-aside reasons, plain strings, can go through JsonLista like the other
    // lists.
    const auto texto = [](const std::string& t) { return Json(t); };
    // Key order follows the text report: source state, invoice, calculation, rows, then what was
    // set aside or left.
    return "{\"fonte\":" + Json(explicacao.fonte) + ",\"ST_CALC_COMISSAO\":" + JsonLogico(explicacao.pendente) +
           ",\"paga\":" + JsonLogico(explicacao.paga) +
           ",\"nota\":" + (explicacao.nota ? JsonNota(*explicacao.nota) : "null") +
           ",\"acerto\":" + Json(explicacao.acerto) +
           ",\"itens_da_nota\":" + JsonLista(explicacao.itensDaNota, JsonItemDaNota) +
           ",\"passos_da_nota\":" + JsonLista(explicacao.passosDaNota, JsonPasso) + ",\"rateio\":" +
           JsonLista(explicacao.itens,
                     [](const ItemExplicado& item) {
                         // The base here is the exact figure, as the text report prints it.
                         std::string json = "{\"ID_NF_COMERCIO_ITEM\":" + std::to_string(item.idItem) +
                                            ",\"ID_PRODUTO\":" + std::to_string(item.idProduto) +
                                            ",\"base\":" + JsonNumero(item.base) + ",\"slots\":[";
                         // Same comma-before-each-but-first rule as JsonLista. Unlike the text,
                         // zero slots are kept, so slot positions stay aligned with the invoice's
                         // sellers.
                         for (std::size_t slot = 0; slot < item.percentuais.size(); ++slot)
                             json += std::string(slot > 0 ? "," : "") +
                                     "{\"percentual\":" + JsonNumero(item.percentuais[slot]) +
                                     ",\"comissao\":" + JsonNumero(item.comissoes[slot]) + "}";
                         return json + "]}";
                     }) +
           ",\"linhas\":" +
           JsonLista(explicacao.linhas,
                     [](const LinhaExplicada& linha) {
                         // sem_comissao is an empty string when the seller has a row; the text
                         // report uses the same test.
                         return "{\"TP_REGISTRO\":" + Json(linha.tipo) + ",\"slot\":" + std::to_string(linha.slot) +
                                ",\"ID_VENDEDOR\":" + std::to_string(linha.idVendedor) +
                                ",\"sem_comissao\":" + Json(linha.semComissao) +
                                ",\"passos\":" + JsonLista(linha.passos, JsonPasso) + "}";
                     }) +
           ",\"calculadas\":" + JsonLista(explicacao.calculadas, JsonLinhaGravada) +
           ",\"no_banco\":" + JsonLista(explicacao.noBanco, JsonLinhaGravada) + ",\"acertos\":" +
           JsonLista(explicacao.acertos,
                     [](const AcertoFotografado& acerto) {
                         // The adjustment type is sent raw; only the text report turns it into
                         // credit or debit.
                         return "{\"ID_ACERTO_COMISSAO\":" + std::to_string(acerto.idAcerto) +
                                ",\"ID_VENDEDOR\":" + std::to_string(acerto.idVendedor) +
                                ",\"TP_ACERTO\":" + Json(acerto.tipo) + ",\"VL_ACERTO\":" + JsonNumero(acerto.valor) +
                                ",\"DS_ACERTO\":" + Json(acerto.descricao) + "}";
                     }) +
           ",\"estornos\":" + JsonLista(explicacao.estornos, JsonEstorno) +
           ",\"separadas\":" + JsonLista(explicacao.separadas, texto) + ",\"deixadas\":" +
           JsonLista(explicacao.deixadas,
                     [](const FonteDeixada& deixada) {
                         // Each left source keeps its own source text and reason.
                         return "{\"fonte\":" + Json(deixada.fonte) + ",\"motivo\":" + Json(deixada.motivo) + "}";
                     }) +
           "}";
}

}  // namespace

// Each source's text, in the given order, goes through AcrescentarItem with a newline. An empty
// list gives an empty string.
std::string TextoExplicacoes(const std::vector<Explicacao>& explicacoes)
{
    std::string texto;
    for (const Explicacao& explicacao : explicacoes)
        AcrescentarItem(texto, "\n", TextoExplicacao(explicacao));
    return texto;
}

// One JSON array for all sources, ended by a newline; an empty list gives "[]" and the newline.
std::string JsonExplicacoes(const std::vector<Explicacao>& explicacoes)
{
    return JsonLista(explicacoes, JsonExplicacao) + "\n";
}
