#include "db/BlocoFontes.h"

#include <algorithm>
#include <utility>

#include "comum/ComandoSql.h"
#include "comum/Literais.h"
#include "comum/Texto.h"
#include "db/SessaoBanco.h"

namespace {

// The engine takes at most 64 KB of text in one statement; the text is
// counted here in UTF-8, never shorter than in the database's code page.
constexpr std::size_t kLimiteTexto = 64 * 1024 - 1;
// Nor more than 256 references to tables (contexts) in one statement.
constexpr std::size_t kLimiteContextos = 255;

const char* const kAbertura = "execute block returns (chave bigint) as begin";
const char* const kFecho = " end";

// The source's statements stand in an inner block: only a block nested in
// the one with the handler is undone as a whole when one of them fails.
std::string TextoDaFonte(std::int64_t chave, const std::string& comandos)
{
    return " begin begin" + comandos + " end when any do begin chave = " + LiteralInteiro(chave) + "; suspend; end end";
}

// Each of these words names a table the statement refers to, which takes
// up to two contexts (an update takes two: the row read and the row written).
std::size_t Contextos(const std::string& comando)
{
    const std::string texto = Minusculas(comando);
    std::size_t tabelas = 0;
    for (const char* palavra : {"update ", "insert into ", " from ", " join "})
        for (std::size_t pos = texto.find(palavra); pos != std::string::npos; pos = texto.find(palavra, pos + 1))
            ++tabelas;
    return 2 * std::max<std::size_t>(tabelas, 1);
}

}  // namespace

BlocoFontes::BlocoFontes(SessaoBanco& sessao) : sessao_(sessao), consulta_("qryBlocoFontes", sessao.Banco())
{
}

void BlocoFontes::IniciarFonte(std::int64_t chave)
{
    fontes_.push_back({chave, {}});
}

void BlocoFontes::Adicionar(const ComandoSql& comando)
{
    const std::string texto = TextoComLiterais(comando);
    fontes_.back().comandos += texto + ";";
    fontes_.back().contextos += Contextos(texto);
}

std::vector<std::int64_t> BlocoFontes::Executar()
{
    const std::size_t espacoDasFontes = kLimiteTexto - std::string(kAbertura).size() - std::string(kFecho).size();
    const std::vector<Fonte> fontes = std::move(fontes_);
    fontes_.clear();
    std::vector<std::int64_t> recusadas;
    std::string corpo;
    std::size_t contextos = 0;
    for (const Fonte& fonte : fontes) {
        const std::string texto = TextoDaFonte(fonte.chave, fonte.comandos);
        if (texto.size() > espacoDasFontes || fonte.contextos > kLimiteContextos) {
            recusadas.push_back(fonte.chave);
            continue;
        }
        if (corpo.size() + texto.size() > espacoDasFontes || contextos + fonte.contextos > kLimiteContextos) {
            ExecutarTexto(corpo, recusadas);
            corpo.clear();
            contextos = 0;
        }
        corpo += texto;
        contextos += fonte.contextos;
    }
    if (!corpo.empty())
        ExecutarTexto(corpo, recusadas);
    return recusadas;
}

void BlocoFontes::ExecutarTexto(const std::string& corpo, std::vector<std::int64_t>& recusadas)
{
    sessao_.AbrirConsulta(consulta_, kAbertura + corpo + kFecho);
    for (; !consulta_.Fim(); consulta_.Proximo())
        recusadas.push_back(consulta_.Campo("chave").Inteiro());
    consulta_.Fechar();
}
