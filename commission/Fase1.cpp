// Phase 1: commission base, value and percentage of every pending invoice
// (modes 0 to 5), or the sellers' shares per item (mode 6), a block of
// invoices at a time; and the table look-ups behind the shares.
#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "commission/Fases.h"
#include "commission/FontePendente.h"
#include "commission/Progresso.h"
#include "commission/RateioComissao.h"
#include "commission/SlotVendedor.h"
#include "commission/TabelaComissao.h"
#include "commission/TamanhoBloco.h"
#include "comum/ComandoSql.h"
#include "comum/Literais.h"
#include "comum/Numericos.h"
#include "comum/Texto.h"
#include "db/BlocoFontes.h"
#include "db/SessaoBanco.h"

namespace {

const char* const kNotasPendentes =
    " select mc.id_nf_comercio, tno.id_sugerir_comissao, mc.id_empresa,  mc.ID_VENDEDOR, mc.ID_VENDEDOR2,"
    " mc.ID_VENDEDOR3, mc.ID_VENDEDOR4, mc.ID_VENDEDOR5  from mov_nf_comercio mc inner join tab_nat_operacao tno"
    " on (tno.id_nat_operacao = mc.id_nat_operacao) where mc.vl_produtos > 0 and mc.st_calc_comissao = 'S' and"
    " Coalesce(mc.tp_base_comissao_outros,'P') <> 'R' and mc.vl_total_nf > 0 and mc.id_st_nf in (3,5)";

// Each step's statement is " select" + corpo + " = " + the invoice's
// identifier + complemento; a block's read takes the same expression over
// several invoices, named by the identifier and grouped by it.
const char* const kCorpoBase =
    " Cast(Sum(mci.vl_total - (case mci.st_frete_incluso when 'S' then mci.qt_produto * mci.vl_frete_unit"
    " else 0 end)) - mc.vl_desconto as numeric (15, 2)) as vl_base_comissao from mov_nf_comercio_item mci inner"
    " join mov_nf_comercio mc on (mc.id_nf_comercio = mci.id_nf_comercio) where mci.id_nf_comercio";

const char* const kCorpoValor =
    " Sum( (mci.vl_total - (case mci.st_frete_incluso when 'S' then cast(mci.qt_produto * mci.vl_frete_unit"
    " as numeric(15,2)) else 0 end)) *(1 - (mc.vl_desconto / (mc.vl_base_comissao + mc.vl_desconto))) *"
    " mci.po_comissao / 100) as vl_comissao from mov_nf_comercio_item mci inner join mov_nf_comercio mc on"
    " (mc.id_nf_comercio = mci.id_nf_comercio) where mci.id_nf_comercio";

const char* const kCorpoPercentual =
    " cast((mc.vl_comissao * 100 / mc.vl_base_comissao) - (case mc.st_comissao_ad2 when 'N' then"
    " Coalesce(mc.po_comissao2, 0) else 0 end) - (case mc.st_comissao_ad3 when 'N' then Coalesce(mc.po_comissao3, 0)"
    " else 0 end) - (case mc.st_comissao_ad4 when 'N' then Coalesce(mc.po_comissao4, 0) else 0 end) - (case"
    " mc.st_comissao_ad5 when 'N' then Coalesce(mc.po_comissao5, 0) else 0 end) as numeric (15,2)) as po_comissao"
    " from mov_nf_comercio mc where mc.id_nf_comercio";

const char* const kItensDaNota =
    " select mci.id_nf_comercio, mci.id_produto, mc.id_empresa, mc.id_vendedor, mc.id_vendedor2, mc.id_vendedor3,"
    " mc.id_vendedor4, mc.id_vendedor5 from mov_nf_comercio_item mci inner join mov_nf_comercio mc on"
    " (mc.id_nf_comercio = mci.id_nf_comercio) where mci.id_nf_comercio = ";

const char* const kComissaoVendedor =
    " select tcv.po_comissao from tab_comissao_por_vendedor tcv where tcv.id_empresa = ";

constexpr int kModoRateio = 6;

// A statement of modes 0 to 5 whose result column has the name of the invoice
// column it fills, which keeps two decimals; each reads the column the one
// before it has just written.
struct PassoCalculo {
    const char* corpo;
    const char* chave;             // the column the invoice's identifier is compared with
    const char* complemento;       // follows the invoice's identifier
    const char* complementoBloco;  // follows a block's identifiers: one row per invoice
    const char* coluna;
    const char* origem;
};

const PassoCalculo kPassosCalculo[] = {
    {kCorpoBase, "mci.id_nf_comercio", " group by mc.vl_desconto", " group by mci.id_nf_comercio, mc.vl_desconto",
     "VL_BASE_COMISSAO", "Σ (total do item − frete unitário × quantidade, se o frete está incluso) − desconto da NF"},
    {kCorpoValor, "mci.id_nf_comercio", "", " group by mci.id_nf_comercio", "VL_COMISSAO",
     "Σ (total do item − frete incluso) × (1 − desconto / (base + desconto)) × percentual do item / 100"},
    {kCorpoPercentual, "mc.id_nf_comercio", " and mc.vl_base_comissao > 0", " and mc.vl_base_comissao > 0",
     "PO_COMISSAO", "VL_COMISSAO × 100 / VL_BASE_COMISSAO − percentuais dos vendedores 2 a 5 sem comissão adicional"},
};

struct NotaPendente {
    std::int64_t id = 0;
    std::int64_t modo = 0;
};

// The step's value of each invoice: the step's own statement for one
// invoice, the same expression grouped by invoice for several. An invoice
// without a row reads 0, as a missing row reads in the query object.
std::map<std::int64_t, Dinheiro> LerPasso(SessaoBanco& sessao, Consulta& calculo, const PassoCalculo& passo,
                                          const std::vector<std::int64_t>& notas)
{
    std::map<std::int64_t, Dinheiro> valores;
    if (notas.size() == 1) {
        sessao.AbrirConsulta(
            calculo, ComandoSql(" select") + passo.corpo + " = " + ParametroInteiro(notas.front()) + passo.complemento);
        valores[notas.front()] = calculo.Campo(passo.coluna).ComoDinheiro();
        return valores;
    }
    std::string lista;
    for (const std::int64_t nota : notas)
        AcrescentarItem(lista, ", ", LiteralInteiro(nota));
    sessao.AbrirConsulta(calculo, " select " + std::string(passo.chave) + " as id_fonte," + passo.corpo + " in (" +
                                      lista + ")" + passo.complementoBloco);
    for (; !calculo.Fim(); calculo.Proximo())
        valores[calculo.Campo("id_fonte").Inteiro()] = calculo.Campo(passo.coluna).ComoDinheiro();
    for (const std::int64_t nota : notas)
        valores.try_emplace(nota);
    return valores;
}

// The invoice column's update for the value a step read, told to the observer.
ComandoSql ComandoDoPasso(ObservadorCalculo& observador, const PassoCalculo& passo, std::int64_t idNota, Dinheiro valor)
{
    observador.Passo(passo.coluna, passo.origem, valor.Extended(), Dinheiro::DeExtended(Arredondar(valor.Real(), 2)));
    return ComandoCampoNota(idNota, passo.coluna, valor);
}

// Mode 6's updates: its items and the sellers' tables are read first.
std::vector<ComandoSql> ComandosDeRateio(ContextoFase& contexto, TabelasVendedor& tabelas, std::int64_t idNota,
                                         Consulta& itens)
{
    std::vector<LinhaRateio> matriz = MontarMatrizComissao(tabelas, idNota, itens);
    std::vector<ComandoSql> comandos = ComandosDoRateio(idNota, matriz, contexto.sessao.Banco());
    for (const LinhaRateio& linha : matriz)
        contexto.observador.ItemRateio(linha);
    return comandos;
}

bool ModoCalculo(const NotaPendente& nota)
{
    return nota.modo >= 0 && nota.modo < kModoRateio;
}

// The selection of pending invoices carries no number: a warning reads it.
std::string NumeroNota(Consulta& consulta, std::int64_t idNota)
{
    consulta.Abrir(" select nr_nota_fiscal from mov_nf_comercio where id_nf_comercio = " + ParametroInteiro(idNota));
    return consulta.Campo("nr_nota_fiscal").Texto();
}

// Updating one invoice's row several times in a row makes the engine move
// its earlier version off the page and write pages at once to keep their
// order: about five synchronous writes per invoice. Taking each step over a
// block of invoices before the next writes almost nothing before the commit.
// A step reads all the block's values at once and sends all its updates in
// one block of statements, so a block costs a few round trips to the server
// whatever its size. The invoices are independent: each statement reads
// only its own invoice.
class BlocosFase1 {
public:
    BlocosFase1(ContextoFase& contexto, ResultadoFase1& resultado)
        : contexto_(contexto),
          resultado_(resultado),
          calculo_("qryCalculoFase1", contexto.sessao.Banco()),
          itens_("qryItensFase1", contexto.sessao.Banco()),
          tabelas_(contexto.sessao)
    {
    }

    // True when every invoice of the block was written.
    bool Processar(std::span<const NotaPendente> bloco)
    {
        std::vector<NotaPendente> juntas(bloco.begin(), bloco.end());
        std::vector<NotaPendente> sozinhas;
        while (juntas.size() > 1) {
            const std::optional<std::set<std::int64_t>> recusadas = ExecutarJuntas(juntas);
            if (!recusadas)
                break;
            const auto recusada = [&](const NotaPendente& nota) { return recusadas->contains(nota.id); };
            std::ranges::copy_if(juntas, std::back_inserter(sozinhas), recusada);
            std::erase_if(juntas, recusada);
            if (recusadas->empty())
                juntas.clear();
        }
        sozinhas.insert(sozinhas.end(), juntas.begin(), juntas.end());
        std::ranges::sort(sozinhas, {}, &NotaPendente::id);
        bool todas = true;
        for (const NotaPendente& nota : sozinhas)
            todas = ProcessarSozinha(nota) && todas;
        return todas;
    }

private:
    // The invoices as one unit, step by step. The invoices that failed, with
    // nothing of the unit kept, or none when it was all written; nothing
    // when a read of the whole block failed, which names no invoice.
    std::optional<std::set<std::int64_t>> ExecutarJuntas(const std::vector<NotaPendente>& notas)
    {
        try {
            UnidadeFonte unidade(contexto_);
            std::set<std::int64_t> recusadas;
            for (std::size_t passo = 0; passo < std::size(kPassosCalculo); ++passo) {
                BlocoFontes escrita(contexto_.sessao);
                if (passo == 0)
                    AcrescentarRateios(notas, escrita, recusadas);
                AcrescentarPasso(notas, kPassosCalculo[passo], escrita, recusadas);
                const std::vector<std::int64_t> falhas = escrita.Executar();
                recusadas.insert(falhas.begin(), falhas.end());
            }
            if (recusadas.empty())
                unidade.Confirmar(static_cast<int>(notas.size()));
            return recusadas;
        } catch (const std::exception& erro) {
            if (!MotivoParaDeixar(erro))
                throw;
        }
        return std::nullopt;
    }

    // An invoice whose own figures cannot be computed is refused; it goes
    // again alone, where it is named.
    template <class Acrescentar>
    static void PorNota(std::int64_t idNota, std::set<std::int64_t>& recusadas, Acrescentar acrescentar)
    {
        try {
            acrescentar();
        } catch (const std::exception& erro) {
            if (!MotivoParaDeixar(erro))
                throw;
            recusadas.insert(idNota);
        }
    }

    void AcrescentarRateios(const std::vector<NotaPendente>& notas, BlocoFontes& escrita,
                            std::set<std::int64_t>& recusadas)
    {
        for (const NotaPendente& nota : notas) {
            if (nota.modo != kModoRateio)
                continue;
            PorNota(nota.id, recusadas, [&] {
                const std::vector<ComandoSql> comandos = ComandosDeRateio(contexto_, tabelas_, nota.id, itens_);
                escrita.IniciarFonte(nota.id);
                for (const ComandoSql& comando : comandos)
                    escrita.Adicionar(comando);
            });
        }
    }

    void AcrescentarPasso(const std::vector<NotaPendente>& notas, const PassoCalculo& passo, BlocoFontes& escrita,
                          std::set<std::int64_t>& recusadas)
    {
        std::vector<std::int64_t> ids;
        for (const NotaPendente& nota : notas)
            if (ModoCalculo(nota) && !recusadas.contains(nota.id))
                ids.push_back(nota.id);
        if (ids.empty())
            return;
        for (const auto& [idNota, valor] : LerPasso(contexto_.sessao, calculo_, passo, ids))
            PorNota(idNota, recusadas, [&, id = idNota, &valorLido = valor] {
                const ComandoSql comando = ComandoDoPasso(contexto_.observador, passo, id, valorLido);
                escrita.IniciarFonte(id);
                escrita.Adicionar(comando);
            });
    }

    // The invoice's statements one at a time: an error reaches the operator
    // with the client's own text.
    void ExecutarSozinha(const NotaPendente& nota)
    {
        SessaoBanco& sessao = contexto_.sessao;
        if (ModoCalculo(nota)) {
            for (const PassoCalculo& passo : kPassosCalculo) {
                const Dinheiro valor = LerPasso(sessao, calculo_, passo, {nota.id}).at(nota.id);
                ExecutarComandoNota(sessao, ComandoDoPasso(contexto_.observador, passo, nota.id, valor));
            }
        } else if (nota.modo == kModoRateio) {
            for (const ComandoSql& comando : ComandosDeRateio(contexto_, tabelas_, nota.id, itens_))
                ExecutarComandoNota(sessao, comando);
        }
    }

    bool ProcessarSozinha(const NotaPendente& nota)
    {
        const bool feita = ProcessarFonte(
            contexto_, resultado_.deixadas, kGrupoNotasVenda, [&] { return "NF " + NumeroNota(calculo_, nota.id); },
            [&] { ExecutarSozinha(nota); });
        if (!feita)
            resultado_.notasDeixadas.insert(nota.id);
        return feita;
    }

    ContextoFase& contexto_;
    ResultadoFase1& resultado_;
    Consulta calculo_;
    Consulta itens_;
    TabelasVendedor tabelas_;
};

// In the order of their identifiers: the suite stores invoices in that
// order, so a block's rows share few pages. In the selection's order (by
// nature) each block spread over the pages of all the pending invoices and
// phase 1 wrote ten times as many pages.
std::vector<NotaPendente> LerPendentes(Consulta& notas)
{
    std::vector<NotaPendente> pendentes;
    for (; !notas.Fim(); notas.Proximo())
        pendentes.push_back({notas.Campo("id_nf_comercio").Inteiro(), notas.Campo("id_sugerir_comissao").Inteiro()});
    std::ranges::sort(pendentes, {}, &NotaPendente::id);
    return pendentes;
}

void PreencherPercentuaisTabela(TabelasVendedor& tabelas, const Consulta& item, LinhaRateio& linha)
{
    for (int slot = 1; slot <= kSlotsVendedor; ++slot) {
        const std::int64_t idVendedor = item.Campo(ColunaSlot("ID_VENDEDOR", slot)).Inteiro();
        const Dinheiro percentual = idVendedor > 0 ? tabelas.Percentual(item.Campo("id_empresa").Inteiro(), idVendedor,
                                                                        item.Campo("id_produto").Inteiro())
                                                   : Dinheiro();
        if (percentual > Dinheiro())
            ++linha.vendedoresComPercentual;
        linha.percentuais[static_cast<std::size_t>(slot - 1)] = percentual;
    }
}

}  // namespace

ResultadoFase1 ExecutarFase1(ContextoFase& contexto, int posicaoGauge)
{
    Consulta notas("qryNotasFase1", contexto.sessao.Banco());
    ResultadoFase1 resultado;
    BlocosFase1 blocos(contexto, resultado);
    TamanhoBloco tamanho;

    // Read to the end on the connection's default transaction before the
    // first block: a commit on IBT_Gen would close a cursor opened there.
    notas.Percorrer(kNotasPendentes);
    contexto.progresso.MostrarFase(1);
    const std::vector<NotaPendente> pendentes = LerPendentes(notas);
    contexto.progresso.IniciarGauge(static_cast<int>(pendentes.size()), posicaoGauge);
    for (std::size_t primeira = 0; primeira < pendentes.size();) {
        InterromperSePedido(contexto.progresso);
        const auto inicio = std::chrono::steady_clock::now();
        const std::span<const NotaPendente> bloco(pendentes.data() + primeira,
                                                  std::min(tamanho.Atual(), pendentes.size() - primeira));
        const bool semFalhas = blocos.Processar(bloco);
        tamanho.Ajustar(semFalhas, bloco.size(), std::chrono::steady_clock::now() - inicio);
        for (std::size_t nota = 0; nota < bloco.size(); ++nota)
            contexto.progresso.AvancarGauge();
        primeira += bloco.size();
    }
    ConfirmarGrupo(contexto);
    return resultado;
}

ComandoSql ComandoCampoNota(std::int64_t idNota, const std::string& coluna, Dinheiro valor)
{
    return " update mov_nf_comercio set " + coluna + " = " +
           ParametroDoLiteral(LiteralDuasCasasSemPontos(Arredondar(valor.Real(), 2))) +
           " where id_nf_comercio = " + ParametroInteiro(idNota);
}

void ExecutarComandoNota(SessaoBanco& sessao, const ComandoSql& comando)
{
    Consulta atualiza("qryAtualizaNota", sessao.Banco());
    sessao.ExecutarComando(atualiza, comando, false);
}

// The item list runs on the connection's default transaction: itens is never
// handed to AbrirConsulta.
Dinheiro TabelasVendedor::Percentual(std::int64_t empresa, std::int64_t vendedor, std::int64_t idProduto)
{
    auto fabrica = fabricas_.find(idProduto);
    if (fabrica == fabricas_.end())
        fabrica = fabricas_.emplace(idProduto, LerFabricaProduto(sessao_, idProduto)).first;
    const std::array<std::int64_t, 3> chave = {empresa, vendedor, fabrica->second};
    auto percentual = percentuais_.find(chave);
    if (percentual == percentuais_.end())
        percentual =
            percentuais_.emplace(chave, LerComissaoVendedor(sessao_, empresa, vendedor, fabrica->second)).first;
    return percentual->second;
}

std::vector<LinhaRateio> MontarMatrizComissao(TabelasVendedor& tabelas, std::int64_t idNota, Consulta& itens)
{
    itens.Abrir(kItensDaNota + ParametroInteiro(idNota));
    std::vector<LinhaRateio> matriz(static_cast<std::size_t>(itens.QuantidadeRegistros()));
    for (LinhaRateio& linha : matriz) {
        PreencherPercentuaisTabela(tabelas, itens, linha);
        linha.idProduto = itens.Campo("id_produto").Inteiro();
        itens.Proximo();
    }
    return matriz;
}

std::int64_t LerFabricaProduto(SessaoBanco& sessao, std::int64_t idProduto)
{
    Consulta produto("qryFabricaProduto", sessao.Banco());
    sessao.AbrirConsulta(produto,
                         " select ID_FABRICA from CAD_PRODUTO where ID_PRODUTO = " + ParametroInteiro(idProduto));
    return produto.Campo("ID_FABRICA").Inteiro();
}

// A manufacturer row wins even when it holds 0 or NULL; only without one does
// the seller's general row count.
Dinheiro LerComissaoVendedor(SessaoBanco& sessao, std::int64_t empresa, std::int64_t vendedor, std::int64_t fabricante)
{
    Consulta tabela("qryComissaoVendedor", sessao.Banco());
    const ComandoSql chave = kComissaoVendedor + ParametroInteiro(empresa) +
                             " and tcv.id_vendedor = " + ParametroInteiro(vendedor);
    sessao.AbrirConsulta(tabela, chave + " and tcv.id_fabricante = " + ParametroInteiro(fabricante));
    if (tabela.QuantidadeRegistros() == 0)
        sessao.AbrirConsulta(tabela, chave + " and tcv.id_fabricante is null");
    return tabela.Campo("po_comissao").ComoDinheiro();
}
