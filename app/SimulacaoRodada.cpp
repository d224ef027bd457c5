/*
 * Compares the commissions before and after a simulated run and renders the difference. The
 * constructor takes the before photograph, and Concluir takes the after photograph, compares the
 * two, reads the names of every seller the difference mentions and then calls simulacao_.Encerrar.
 * TextoSimulacao lays out the report for the screen as per-seller totals, changed commission rows,
 * new acertos and the sources left or set aside. CsvSimulacao writes the same content as
 * semicolon-separated rows of twelve fields for a spreadsheet.
 */
#include "app/SimulacaoRodada.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <utility>

#include "comum/Formato.h"
#include "comum/Texto.h"

namespace {

// The empty return is reached only for a value outside the three listed types.
const char* NomeMudanca(MudancaLinha::Tipo tipo)
{
    switch (tipo) {
    case MudancaLinha::Tipo::Incluida:
        return "incluída";
    case MudancaLinha::Tipo::Removida:
        return "removida";
    case MudancaLinha::Tipo::Alterada:
        return "alterada";
    }
    return "";
}

// A row's state as the text and the spreadsheet both write it; none where
// the row does not exist on that side.
std::string Situacao(const std::string& estado, bool existe)
{
    if (!existe)
        return "";
    if (estado == "estornada")
        return "estornada por canhoto não recebido";
    return estado.empty() ? "livre" : estado;
}

// An included row has no before side, and a removed row has no after side.
std::string SituacaoAntes(const MudancaLinha& linha)
{
    return Situacao(linha.estadoAntes, linha.tipo != MudancaLinha::Tipo::Incluida);
}

std::string SituacaoDepois(const MudancaLinha& linha)
{
    return Situacao(linha.estadoDepois, linha.tipo != MudancaLinha::Tipo::Removida);
}

// Any type other than "A" is named a debit.
std::string NomeAcerto(const AcertoFotografado& acerto)
{
    return (acerto.tipo == "A" ? "crédito de " : "débito de ") + TextoMoeda(acerto.valor);
}

// Equal texts appear once. Different texts X and Y give "de X para Y".
std::string DeAte(const std::string& antes, const std::string& depois)
{
    return antes == depois ? depois : "de " + antes + " para " + depois;
}

constexpr std::size_t kLarguraValor = 14;

// The difference is depois minus antes. Equal values show "sem mudança" instead of a zero amount.
std::string LinhaVendedor(const std::string& rotulo, std::size_t largura, Dinheiro antes, Dinheiro depois)
{
    const std::string diferenca = antes == depois ? "sem mudança" : TextoMoeda(depois - antes);
    return "  " + AlinhadoAEsquerda(rotulo, largura) + AlinhadoADireita(TextoMoeda(antes), kLarguraValor) +
           AlinhadoADireita(TextoMoeda(depois), kLarguraValor) + AlinhadoADireita(diferenca, kLarguraValor) + "\n";
}

// The label column fits the widest of "vendedor" and every seller name, counted in display
// columns, plus 2. For example, "Ana" and "Bartolomeu" give max(8+2, 10+2) = 12. The closing total
// row sums the before and after columns.
std::string TextoVendedores(const std::vector<TotalVendedor>& vendedores, const NomesPessoas& nomes)
{
    std::string texto = "Comissão por vendedor\n";
    if (vendedores.empty())
        return texto + "  nenhum vendedor tem comissão, antes ou depois da rodada\n";
    std::size_t largura = Colunas("vendedor") + 2;
    for (const TotalVendedor& total : vendedores)
        largura = std::max(largura, Colunas(NomeVendedor(nomes, total.idVendedor)) + 2);
    texto += "  " + AlinhadoAEsquerda("vendedor", largura) + AlinhadoADireita("antes", kLarguraValor) +
             AlinhadoADireita("depois", kLarguraValor) + AlinhadoADireita("diferença", kLarguraValor) + "\n";
    Dinheiro antes, depois;
    for (const TotalVendedor& total : vendedores) {
        texto += LinhaVendedor(NomeVendedor(nomes, total.idVendedor), largura, total.antes, total.depois);
        antes += total.antes;
        depois += total.depois;
    }
    return texto + LinhaVendedor("total", largura, antes, depois);
}

// An included row shows only its after values, a removed row only its before values, and an
// altered row each pair through DeAte.
std::string TextoLinha(const MudancaLinha& linha, const NomesPessoas& nomes)
{
    const std::string texto = "  " + linha.fonte + ", vendedor " + NomeVendedor(nomes, linha.idVendedor) + ", " +
                              NomeTipoRegistro(linha.tipoRegistro) + ", " + NomeMudanca(linha.tipo) + ": comissão ";
    switch (linha.tipo) {
    case MudancaLinha::Tipo::Incluida:
        return texto + TextoMoeda(linha.comissaoDepois) + ", base " + TextoMoeda(linha.baseDepois) + ", " +
               SituacaoDepois(linha) + "\n";
    case MudancaLinha::Tipo::Removida:
        return texto + TextoMoeda(linha.comissaoAntes) + ", base " + TextoMoeda(linha.baseAntes) + ", " +
               SituacaoAntes(linha) + "\n";
    case MudancaLinha::Tipo::Alterada:
        break;
    }
    return texto + DeAte(TextoMoeda(linha.comissaoAntes), TextoMoeda(linha.comissaoDepois)) + ", base " +
           DeAte(TextoMoeda(linha.baseAntes), TextoMoeda(linha.baseDepois)) + ", " +
           DeAte(SituacaoAntes(linha), SituacaoDepois(linha)) + "\n";
}

// An empty list adds no section at all, not even its title.
std::string TextoFontes(const char* titulo, const std::vector<FonteDeixada>& fontes)
{
    if (fontes.empty())
        return "";
    std::string texto = std::string("\n") + titulo + "\n";
    for (const FonteDeixada& fonte : fontes)
        texto += "  " + fonte.fonte + " (" + fonte.motivo + ")\n";
    return texto;
}

// A field with the separator, a quote or a line break goes in quotes.
std::string Campo(const std::string& texto)
{
    // Only a semicolon, a double quote or a line feed triggers quoting. Inside quotes a quote is
    // doubled, so a"b becomes "a""b".
    if (texto.find_first_of(";\"\n") == std::string::npos)
        return texto;
    std::string citado = "\"";
    for (const char c : texto)
        citado += c == '"' ? std::string("\"\"") : std::string(1, c);
    return citado + "\"";
}

std::string LinhaCsv(std::initializer_list<std::string> campos)
{
    std::string linha;
    for (const std::string& campo : campos)
        AcrescentarItem(linha, ";", Campo(campo));
    return linha + "\n";
}

// A value on the side where the row does not exist is left empty.
std::string ValorDoLado(Dinheiro valor, bool existe)
{
    return existe ? ValorPlanilha(valor) : "";
}

// The set removes duplicate ids, so each seller's name is asked for once.
std::set<std::int64_t> VendedoresDoRelatorio(const RelatorioSimulacao& relatorio)
{
    std::set<std::int64_t> ids;
    for (const TotalVendedor& total : relatorio.diferenca.vendedores)
        ids.insert(total.idVendedor);
    for (const MudancaLinha& linha : relatorio.diferenca.linhas)
        ids.insert(linha.idVendedor);
    for (const AcertoFotografado& acerto : relatorio.diferenca.acertosNovos)
        ids.insert(acerto.idVendedor);
    return ids;
}

}  // namespace

// The before photograph is taken here, so the object must be built before the run changes
// anything.
SimulacaoRodada::SimulacaoRodada(SessaoBanco& sessao) : sessao_(sessao), simulacao_(sessao), antes_(Fotografar(sessao))
{
}

// The names are read after the report is built because the seller ids come from its difference.
// The after photograph is taken before Encerrar.
RelatorioSimulacao SimulacaoRodada::Concluir(std::vector<FonteDeixada> deixadas, std::vector<FonteDeixada> separadas)
{
    const FotografiaComissoes depois = Fotografar(sessao_);
    RelatorioSimulacao relatorio{Comparar(antes_, depois), std::move(deixadas), std::move(separadas), {}};
    relatorio.nomes = LerNomesPessoas(sessao_, VendedoresDoRelatorio(relatorio));
    simulacao_.Encerrar();
    return relatorio;
}

std::string TextoSimulacao(const RelatorioSimulacao& relatorio)
{
    const DiferencaComissoes& diferenca = relatorio.diferenca;
    std::string texto = "Simulação da rodada: o banco de dados ficou como estava.\n\n" +
                        TextoVendedores(diferenca.vendedores, relatorio.nomes) + "\nLinhas de comissão por fonte\n";
    if (diferenca.linhas.empty())
        texto += "  nenhuma linha seria incluída, removida ou alterada\n";
    for (const MudancaLinha& linha : diferenca.linhas)
        texto += TextoLinha(linha, relatorio.nomes);
    if (!diferenca.acertosNovos.empty()) {
        texto += "\nAcertos que seriam gravados\n";
        for (const AcertoFotografado& acerto : diferenca.acertosNovos)
            texto += "  " + NomeAcerto(acerto) + " ao vendedor " + NomeVendedor(relatorio.nomes, acerto.idVendedor) +
                     ", com a descrição \"" + acerto.descricao + "\"\n";
    }
    return texto + TextoFontes("Fontes que seriam deixadas como estão", relatorio.deixadas) +
           TextoFontes("Fontes que seriam separadas", relatorio.separadas);
}

std::string CsvSimulacao(const RelatorioSimulacao& relatorio)
{
    // The byte-order mark makes spreadsheet programs read the accents as UTF-8.
    std::string csv = "\xEF\xBB\xBF" + LinhaCsv({"Fonte", "Vendedor", "Nome do vendedor", "Comissão", "Mudança",
                                                 "Comissão antes", "Comissão depois", "Base antes", "Base depois",
                                                 "Situação antes", "Situação depois", "Motivo"});
    // A seller missing from the names leaves the name field empty.
    const auto nome = [&](std::int64_t id) {
        const auto achado = relatorio.nomes.find(id);
        return achado == relatorio.nomes.end() ? std::string() : achado->second;
    };
    for (const MudancaLinha& linha : relatorio.diferenca.linhas) {
        const bool antes = linha.tipo != MudancaLinha::Tipo::Incluida;
        const bool depois = linha.tipo != MudancaLinha::Tipo::Removida;
        csv += LinhaCsv({linha.fonte, std::to_string(linha.idVendedor), nome(linha.idVendedor),
                         NomeTipoRegistro(linha.tipoRegistro), NomeMudanca(linha.tipo),
                         ValorDoLado(linha.comissaoAntes, antes), ValorDoLado(linha.comissaoDepois, depois),
                         ValorDoLado(linha.baseAntes, antes), ValorDoLado(linha.baseDepois, depois),
                         SituacaoAntes(linha), SituacaoDepois(linha), ""});
    }
    // An acerto's signed value goes in the "Comissão depois" column: a credit stays positive and a
    // debit is negated, so a debit of 50 shows as -50.
    for (const AcertoFotografado& acerto : relatorio.diferenca.acertosNovos)
        csv += LinhaCsv({"Acerto " + std::to_string(acerto.idAcerto), std::to_string(acerto.idVendedor),
                         nome(acerto.idVendedor), "", acerto.tipo == "A" ? "acerto a crédito" : "acerto a débito", "",
                         ValorPlanilha(acerto.tipo == "A" ? acerto.valor : -acerto.valor), "", "", "", "",
                         acerto.descricao});
    // Sources left or set aside fill only Fonte, Mudança and Motivo, keeping all twelve columns.
    for (const FonteDeixada& fonte : relatorio.deixadas)
        csv += LinhaCsv({fonte.fonte, "", "", "", "deixada como está", "", "", "", "", "", "", fonte.motivo});
    for (const FonteDeixada& fonte : relatorio.separadas)
        csv += LinhaCsv({fonte.fonte, "", "", "", "separada", "", "", "", "", "", "", fonte.motivo});
    return csv;
}
