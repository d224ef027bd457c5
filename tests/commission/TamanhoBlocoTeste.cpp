// The size of phase 1's next block: half a group's time at the pace of the
// block before, never more than twice it nor the largest block, nor for its
// time alone less than the smallest; halved after a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "commission/TamanhoBloco.h"

namespace {

using std::chrono::milliseconds;

struct Bloco {
    bool semFalhas;
    std::size_t notas;
    std::chrono::steady_clock::duration duracao;
};

struct CasoTamanho {
    const char* nome;
    std::vector<Bloco> blocos;
    std::size_t esperado;
};

TEST(TamanhoBloco, SegueOTempoDoBlocoAnterior)
{
    const CasoTamanho casos[] = {
        {"primeiro_bloco", {}, 250},
        {"rapido_no_maximo_dobra", {{true, 250, milliseconds(1)}}, 500},
        {"lento_cabe_em_meio_grupo", {{true, 250, milliseconds(50)}, {true, 500, milliseconds(200)}}, 312},
        {"lento_nao_fica_menor_que_o_menor_bloco", {{true, 250, milliseconds(250 * 200)}}, 250},
        {"duracao_zero_nao_divide_por_zero", {{true, 250, milliseconds(0)}}, 500},
        {"falha_divide_ao_meio", {{false, 250, milliseconds(1)}}, 125},
        {"falhas_param_em_um",
         {{false, 250, milliseconds(1)},
          {false, 125, milliseconds(1)},
          {false, 62, milliseconds(1)},
          {false, 31, milliseconds(1)},
          {false, 15, milliseconds(1)},
          {false, 7, milliseconds(1)},
          {false, 3, milliseconds(1)},
          {false, 1, milliseconds(1)},
          {false, 1, milliseconds(1)}},
         1},
        {"depois_de_falhas_dobra_mesmo_lento",
         {{false, 250, milliseconds(1)}, {false, 125, milliseconds(1)}, {true, 62, milliseconds(62 * 200)}},
         124},
        {"rapidos_param_no_maior_bloco",
         {{true, 250, milliseconds(1)}, {true, 500, milliseconds(1)}, {true, 1000, milliseconds(1)}},
         TamanhoBloco::kMaiorBloco},
        {"depois_de_uma_falha_volta_a_crescer", {{false, 250, milliseconds(1)}, {true, 125, milliseconds(1)}}, 250},
    };
    for (const CasoTamanho& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TamanhoBloco tamanho;
        for (const Bloco& bloco : caso.blocos)
            tamanho.Ajustar(bloco.semFalhas, bloco.notas, bloco.duracao);
        EXPECT_EQ(tamanho.Atual(), caso.esperado);
    }
}

}  // namespace
