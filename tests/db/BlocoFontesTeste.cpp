// Several sources' writes in one block over a server of the test's own: a
// source that fails keeps nothing and is named, the others stay.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "comum/ComandoSql.h"
#include "comum/Literais.h"
#include "db/BlocoFontes.h"
#include "db/SessaoBanco.h"
#include "db/firebird/BancoDados.h"
#include "db/firebird/Consulta.h"
#include "db/firebird/Transacao.h"
#include "tests/fixtures/BancoTeste.h"
#include "tests/fixtures/OutroPrograma.h"
#include "tests/fixtures/ServidorFirebird.h"

namespace {

// Members go in reverse order: the session lets go first, and the database
// is read and dropped through the embedded engine once the server is gone.
struct BlocoNoServidor {
    explicit BlocoNoServidor(int linhas)
    {
        banco.Executar(
            "create table t_bloco (id integer not null primary key, valor numeric(15,2), texto varchar(200))");
        banco.Executar("execute block as declare id integer = 1; begin while (id <= " + LiteralInteiro(linhas) +
                       ") do begin insert into t_bloco (id, valor) values (:id, 0); id = id + 1; end end");
        sessao.Preparar(Local());
        sessao.IBD_BancoDados->Abrir();
    }

    std::string Local() const { return servidor.Servidor() + ":" + banco.Caminho(); }

    // The table as committed, read once the server and the session are gone.
    std::vector<std::string> Valores()
    {
        sessao.Desconectar();
        servidor.Matar();
        std::vector<std::string> valores;
        for (const auto& linha : banco.Ler("select valor from t_bloco order by id"))
            valores.push_back(linha.at("VALOR").Texto());
        return valores;
    }

    BancoTeste banco;
    ServidorFirebird servidor;
    SessaoBanco sessao;
};

ComandoSql Gravar(std::int64_t id, const std::string& valor)
{
    return " update t_bloco set valor = " + ParametroDoLiteral(valor) + " where id = " + ParametroInteiro(id);
}

// Source 2 fails on its second statement (the engine's own division by
// zero) after its first has written; source 4 meets a row another
// connection holds. Both keep nothing and are named; 1 and 3 commit.
TEST(BlocoFontes, FonteQueFalhaNaoGuardaNadaEAsOutrasFicam)
{
    BlocoNoServidor b(4);
    OutroPrograma outroPrograma(b.Local());
    outroPrograma.Editar(" update t_bloco set texto = 'x' where id = 4");

    BlocoFontes bloco(b.sessao);
    bloco.IniciarFonte(1);
    bloco.Adicionar(Gravar(1, "1.50"));
    bloco.IniciarFonte(2);
    bloco.Adicionar(Gravar(2, "2.00"));
    bloco.Adicionar(" update t_bloco set valor = valor / (valor - 2) where id = " + ParametroInteiro(2));
    bloco.IniciarFonte(3);
    bloco.Adicionar(Gravar(3, "-0.05"));
    bloco.Adicionar(" update t_bloco set texto = 'a?b' where id = " + ParametroInteiro(3));
    bloco.IniciarFonte(4);
    bloco.Adicionar(Gravar(4, "4.00"));

    EXPECT_EQ(bloco.Executar(), (std::vector<std::int64_t>{2, 4}));
    EXPECT_TRUE(bloco.Vazio());
    b.sessao.IBT_Gen.Confirmar();
    outroPrograma.Largar();
    EXPECT_EQ(b.Valores(), (std::vector<std::string>{"1.5", "0", "-0.05", "0"}));
}

// More sources than one statement can hold (its text, the tables it refers
// to) go in several blocks, all of them written; a source whose statements
// alone pass the limits runs in none and comes back.
TEST(BlocoFontes, BlocosDentroDoLimiteDoTexto)
{
    const int fontes = 1500;
    BlocoNoServidor b(fontes);
    BlocoFontes bloco(b.sessao);
    for (int id = 1; id <= fontes; ++id) {
        bloco.IniciarFonte(id);
        bloco.Adicionar(Gravar(id, "7.00"));
        bloco.Adicionar(" update t_bloco set texto = '" + std::string(60, 'x') +
                        "' where id = " + ParametroInteiro(id));
    }
    bloco.IniciarFonte(fontes + 1);
    for (int vez = 0; vez < 700; ++vez)
        bloco.Adicionar(Gravar(1, "9.00"));

    EXPECT_EQ(bloco.Executar(), (std::vector<std::int64_t>{fontes + 1}));
    b.sessao.IBT_Gen.Confirmar();
    EXPECT_EQ(b.Valores(), std::vector<std::string>(fontes, "7"));
}

}  // namespace
