#pragma once
// How the run comes to each commission row of one source (an invoice, a
// receivable or a settlement) and what stands in the database for it. The
// figures are the run's own: its phases run on that source alone, in a
// transaction that is rolled back, and tell their steps to an observer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/NomesPessoas.h"
#include "commission/FotografiaComissoes.h"
#include "commission/ResumoRodada.h"
#include "commission/SlotVendedor.h"
#include "comum/DataHora.h"
#include "comum/Dinheiro.h"

class Relogio;
class SessaoBanco;

struct PedidoExplicacao {
    enum class Tipo { Nota, Duplicata, Acerto };
    Tipo tipo = Tipo::Nota;
    std::string numero;  // the invoice's number as the suite shows it, or the identifier
};

// The words after "explicar": "NF 123", "duplicata 45", "acerto 6" (any case).
PedidoExplicacao LerPedidoExplicacao(const std::vector<std::string>& palavras);

struct PassoExplicado {
    std::string nome;
    std::string origem;
    long double exato = 0;
    Dinheiro valor;
    bool fator = false;  // a factor: exato holds it, valor is unused
};

// An item as the invoice holds it: what the base and the item's rate come from.
struct ItemDaNota {
    std::int64_t numero = 0;  // no_item
    std::int64_t idProduto = 0;
    Dinheiro quantidade, total, freteUnitario, percentual, reducaoUnitaria;
    bool freteIncluso = false;
    bool produtoCadastrado = true;  // an item of an unregistered product reduces nothing
};

struct ParcelaDaNota {
    std::string documento;  // NO_DOCUMENTO
    DataHora vencimento;
    Dinheiro valor;
    bool baixada = false;
};

// The invoice behind the source: its figures, sellers and installments, and
// the totals the run checks against its items and installments.
struct NotaDaFonte {
    std::string numero;  // as the suite shows it
    DataHora emissao;
    Dinheiro total, produtos, desconto, financeiro;
    Dinheiro somaItens, somaParcelas;
    bool produtosDiferem = false;          // from the sum of the items: the run sets the invoice aside
    bool financeiroDifere = false;         // from the sum of the installments: the same
    int situacao = 0;                      // ID_ST_NF: only 3 and 5 give commission
    bool baseInformada = false;            // TP_BASE_COMISSAO_OUTROS R: phase 1 keeps the base typed in
    std::vector<SlotVendedor> vendedores;  // with the percentages the run computes
    std::vector<ParcelaDaNota> parcelas;
};

// A seller whose advance the claw-back of overdue installments took in part:
// the debit settlement stands, and the advance row with it.
struct EstornoExplicado {
    std::int64_t idVendedor = 0;
    Dinheiro adiantamento;          // the advance as it stands
    Dinheiro percentual;            // the share taken, 0 to 100
    Dinheiro tomado;                // the settlement's value
    Dinheiro mantido;               // what an undelivered-receipt reversal can still take
    bool creditoDesligado = false;  // the credit flag the claw-back turned off: the rebuild keeps the advance
};

struct ItemExplicado {
    std::int64_t idItem = 0;
    std::int64_t idProduto = 0;
    double base = 0;
    std::array<Dinheiro, kSlotsVendedor> percentuais{}, comissoes{};
};

// A seller's row and its steps, or why the seller of the slot gets none.
struct LinhaExplicada {
    std::string tipo;  // TP_REGISTRO
    int slot = 0;
    std::int64_t idVendedor = 0;
    std::vector<PassoExplicado> passos;
    std::string semComissao;  // the reason the slot writes no row; empty when it writes one
};

struct Explicacao {
    std::string fonte;  // "NF 1001", "Duplicata 1001/1", "Acerto 4"
    bool pendente = false;
    bool paga = false;                         // a commission payment holds one of its rows: the run leaves it
    std::optional<NotaDaFonte> nota;           // none for a settlement
    std::string acerto;                        // a settlement's kind and description
    std::vector<ItemDaNota> itensDaNota;       // the items of the source's invoice
    std::vector<PassoExplicado> passosDaNota;  // the invoice's own base, commission and percentage
    std::vector<ItemExplicado> itens;          // a mode-6 invoice's sharing
    std::vector<LinhaExplicada> linhas;        // each row's steps, as the run computes them now
    std::vector<LinhaFotografada> calculadas;  // the rows the run would write now; if free, for a paid source
    std::vector<LinhaFotografada> noBanco;     // the rows that stand
    std::vector<AcertoFotografado> acertos;    // settlements standing against them
    std::vector<EstornoExplicado> estornos;    // the claw-back's share of each seller's advance
    std::vector<std::string> separadas;        // why the run sets the source aside
    std::vector<FonteDeixada> deixadas;        // why the run leaves it pending
    NomesPessoas nomes;                        // of the sellers named
};

// One explanation per source the request names (an invoice number may name
// several invoices); none when it names none. Nothing stays written: a paid
// source's rows are freed only inside the rolled-back transaction, to show
// what the run would compute if they were not paid.
std::vector<Explicacao> Explicar(SessaoBanco& sessao, const Relogio& relogio, const PedidoExplicacao& pedido);
