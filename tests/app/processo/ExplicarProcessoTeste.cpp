// explicar as an administrator types it: an explanation ends in order, and a
// source that does not exist ends with a code of its own, not that of a run
// that failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/BancoTeste.h"
#include "tests/fixtures/Isql.h"
#include "tests/fixtures/ProcessoPrograma.h"
#include "tests/fixtures/ProgramaInstalado.h"

namespace {

constexpr int kLimiteSegundos = 120;

struct CasoExplicar {
    const char* nome;
    std::vector<std::string> argumentos;
    int codigo;
    std::string trecho;  // what the output holds
};

}  // namespace

TEST(ExplicarProcesso, FonteInexistenteTemCodigoProprioEExplicadaTerminaEmOrdem)
{
    const BancoTeste banco;
    ExecutarIsql(banco.Caminho(), DadosGerados(5));
    const std::string numero = banco
                                   .Ler("select first 1 nr_nota_fiscal from mov_nf_comercio order by id_nf_comercio")[0]
                                   .at("NR_NOTA_FISCAL")
                                   .Texto();
    const ProgramaInstalado i(banco.Caminho());

    const CasoExplicar casos[] = {
        {"nota", {"explicar", "NF", numero}, 0, "NF " + numero + "\n"},
        {"nota_em_json", {"explicar", "nf", numero, "--json"}, 0, "[{\"fonte\":\"NF " + numero + "\""},
        {"nota_inexistente", {"explicar", "NF", "abc"}, 5, "Nenhuma NF de número abc foi encontrada."},
        {"duplicata_inexistente",
         {"explicar", "duplicata", "999999"},
         5,
         "Nenhuma duplicata de identificador 999999 foi encontrada."},
    };
    for (const CasoExplicar& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ProcessoPrograma explicar = i.Iniciar(caso.argumentos, std::string(caso.nome) + ".txt");
        ASSERT_TRUE(explicar.Esperar(kLimiteSegundos)) << explicar.SaidaErro();
        EXPECT_EQ(explicar.CodigoSaida(), caso.codigo) << explicar.SaidaErro();
        EXPECT_NE(explicar.SaidaErro().find(caso.trecho), std::string::npos) << explicar.SaidaErro();
    }
}
