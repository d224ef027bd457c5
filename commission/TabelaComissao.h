#pragma once
// The look-ups and writes of phase 1 that tests reach on their own: the
// sellers' table percentages per item and one column of an invoice.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "commission/RateioComissao.h"
#include "comum/ComandoSql.h"
#include "comum/Dinheiro.h"

class Consulta;
class SessaoBanco;

// The update of one money column of the invoice, rounded to two decimals.
ComandoSql ComandoCampoNota(std::int64_t idNota, const std::string& coluna, Dinheiro valor);
// Runs one of the invoice's updates on IBT_Gen; the invoice's unit commits
// it with its other columns.
void ExecutarComandoNota(SessaoBanco& sessao, const ComandoSql& comando);

// The sellers' table percentages by product, each read the first time an
// item asks and kept for the phase's other items: the run changes neither
// the products nor the tables.
class TabelasVendedor {
public:
    explicit TabelasVendedor(SessaoBanco& sessao) : sessao_(sessao) {}

    Dinheiro Percentual(std::int64_t empresa, std::int64_t vendedor, std::int64_t idProduto);

private:
    SessaoBanco& sessao_;
    std::map<std::int64_t, std::int64_t> fabricas_;                // by product
    std::map<std::array<std::int64_t, 3>, Dinheiro> percentuais_;  // by company, seller and manufacturer
};

// One row per item of the invoice's item list, opened on itens, with the
// sellers' table percentages for its product.
std::vector<LinhaRateio> MontarMatrizComissao(TabelasVendedor& tabelas, std::int64_t idNota, Consulta& itens);

std::int64_t LerFabricaProduto(SessaoBanco& sessao, std::int64_t idProduto);
Dinheiro LerComissaoVendedor(SessaoBanco& sessao, std::int64_t empresa, std::int64_t vendedor, std::int64_t fabricante);
