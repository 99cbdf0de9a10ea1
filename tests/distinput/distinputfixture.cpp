/*
 * Fills the in-memory soil records with three horizons and writes matching crop, cultivar and
 * "nivor.dat" files, so each test starts from the same known scenario. SetUp ends with method 0; a
 * test can call WriteNivorDat again to replace the file with another method.
 */
#include "distinputfixture.h"

void DistInputTest::SetUp()
{
    CMasterp& p = m_records->masterp;
    p.nhor = 3;
    const float bd[] = {1.30f, 1.50f, 1.45f};
    const float ks[] = {2.0f, 1.0f, 0.5f};
    for (int h = 0; h < 3; ++h) {
        p.soilpp[h][2] = bd[h];
        p.soilhp[h][3] = ks[h];
        p.clat[h] = ks[h];
        p.soilhp[h][6] = 0.30f;
        p.soilhp[h][8] = 0.25f;
        p.mcpor[h][0] = 0.01f;
        p.mcpor[h][1] = 0.1f;
    }
    p.yesmac = 1;
    p.effwr = 0.5f;
    p.xpresf = 0.5f;
    p.crustk = 0.05f;
    p.hydgrad = 0.00005f;
    // The leading 3 counts the crop lines below it. The codes PC0001 and SB0002 recur as keys in
    // the cultivar files, so change both together.
    m_dir.write("QVCropSel.qvq", "3\n0001  Generic corn\n7001  maize PC0001 2500-2600 GDD\n"
                                 "7002  soybean SB0002 MATURITY GROUP 2\n");
    m_dir.write("mzcer040.cul", "*MAIZE GENOTYPE COEFFICIENTS\n! test cultivars\n"
                                "@VAR#  VRNAME..........  ECO#    P1    P2    P5    G2    G3 PHINT\n"
                                "PC0001 2500-2600 GDD    IB0001 480.0 0.750 780.0 750.0 8.50 49.00\n");
    m_dir.write("sbgro040.cul",
        "*SOYBEAN GENOTYPE COEFFICIENTS\n! test cultivars\n"
        "@VAR#  VRNAME.......... ECO#  CSDL PPSEN EM-FL FL-SH FL-SD SD-PM FL-LF LFMAX SLAVR SIZLF  XFRT WTPSD SFDUR "
        "SDPDV PODUR\n"
        "SB0002 MATURITY GROUP 2 SB0201 13.59 0.249 19.00 6.000 15.00 34.50 26.00 1.030 375.0 180.0 1.000 0.190 "
        "23.00 2.200 10.00\n");
    WriteNivorDat(0);
}

void DistInputTest::WriteNivorDat(int method)
{
    // The 3 repeats nhor from SetUp, and the method leads the line after it.
    m_dir.write("nivor.dat", "=  test scenario\n==========\n=  SOIL HORIZON PHYSICAL PROPERTIES\n=  horizon lines\n"
                             "3\n" + std::to_string(method) + " 1 1.30 0.45\n");
}
