#pragma once
// The writes of several sources sent to the server as one EXECUTE BLOCK, or
// as few as the engine's limits on a statement allow (its length, the tables
// it refers to), instead of a round trip per statement. Each source's
// statements stand in a block of their own with a WHEN ANY handler: the
// engine undoes a failing source alone and sends its key back, while the
// other sources' writes stay in the transaction. The handler knows only an
// error code, so the caller runs a refused source again by itself to learn
// the client's full message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "db/firebird/Consulta.h"

class ComandoSql;
class SessaoBanco;

class BlocoFontes {
public:
    explicit BlocoFontes(SessaoBanco& sessao);

    // Opens the next source; the statements added after it are its own.
    void IniciarFonte(std::int64_t chave);
    // A statement of the current source, its parameters written as the
    // literals they carry.
    void Adicionar(const ComandoSql& comando);
    bool Vazio() const { return fontes_.empty(); }

    // Runs what was added on IBT_Gen, in order, and starts empty again. The
    // keys of the sources that kept nothing, in order: those that failed,
    // and any whose statements alone pass the limits of a block.
    std::vector<std::int64_t> Executar();

private:
    struct Fonte {
        std::int64_t chave = 0;
        std::string comandos;
        std::size_t contextos = 0;  // the tables its statements refer to
    };

    void ExecutarTexto(const std::string& corpo, std::vector<std::int64_t>& recusadas);

    SessaoBanco& sessao_;
    Consulta consulta_;
    std::vector<Fonte> fontes_;
};
